/*
 * Works out the bars of a weekly SIM timetable, one weekday at a time, and keeps the SIM colours.
 * A day button or a refresh leads to drawTimeTable, which reads each SIM's intervals from
 * GatewayData, turns them into bars through drawTimeInterval and timeX, and raises changed() so
 * that a view can read bars(). Colours are the defaults until initStatisticsTab loads the stored
 * ones. Each bar holds a copy of its colour, so initStatisticsTab should run before the first
 * drawing.
 */
#include "monitor/timetablechart.h"

#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/prompt.h"
#include "model/settingsfile.h"
#include "model/textrules.h"

#include <QLoggingCategory>

namespace halvane {

namespace {

Q_LOGGING_CATEGORY(lcChart, "halvane.monitor.chart")

QString settingsPath()
{
    return home::resolve(QStringLiteral("Setting.xml"));
}

QString colourKey(int sim)
{
    return QStringLiteral("COL") + QString::number(sim);
}

// A whole number read from a text, or nullopt when the text's value is not whole.
std::optional<int> wholeValue(QStringView s)
{
    const double v = text::val(s);
    // toInt32 rounds, so comparing the result with the value finds fractions: 7.5 becomes 8 and is
    // refused.
    const std::optional<std::int32_t> n = text::toInt32(v);
    if (!n || double(*n) != v)
        return std::nullopt;
    return *n;
}

} // namespace

QString TimeTableChart::dayCaption(int d)
{
    static const char *const kCaptions[kDayButtons] = {"Sa", "Fr", "Th", "We", "Tu", "Mo", "Su"};
    return d >= 0 && d < kDayButtons ? QString::fromLatin1(kCaptions[d]) : QString();
}

QString TimeTableChart::dayName(int d)
{
    static const char *const kNames[kDayButtons] = {"Saturday", "Friday",  "Thursday", "Wednesday",
                                                    "Tuesday",  "Monday", "Sunday"};
    return d >= 0 && d < kDayButtons ? QString::fromLatin1(kNames[d]) : QString();
}

const std::array<int, TimeTableChart::kDayButtons> &TimeTableChart::buttonOrder()
{
    static const std::array<int, kDayButtons> order = {5, 4, 3, 2, 1, 0, 6};
    return order;
}

const std::array<colour::Rgb, TimeTableChart::kSims> &TimeTableChart::defaultColours()
{
    static const std::array<colour::Rgb, kSims> colours = {255, 65280, 65535, 16711680};
    return colours;
}

std::optional<int> TimeTableChart::timeX(const QString &time)
{
    // Hours are taken from characters 0 and 1 and minutes from 3 and 4; the character between them
    // is not checked.
    const QString t = time.size() < 5 ? QStringLiteral("00:00") : time;
    const std::optional<int> hh = wholeValue(QStringView(t).left(2));
    const std::optional<int> mm = wholeValue(QStringView(t).mid(3, 2));
    if (!hh || !mm || *hh < 0 || *hh > kHours || *mm < 0 || *mm > 59)
        return std::nullopt;
    if (*hh == kHours)
        return *mm == 0 ? std::optional<int>(kDayEnd) : std::nullopt;
    // The division comes last, so there is only one rounding. 08:30 gives (3355 * 60 + 350 * 30) /
    // 60 = 3530, and 08:01 gives 3360.83, rounded to 3361.
    return int(text::divideHalfEven(hourX(*hh) * 60 + kHourWidth * *mm, 60));
}

TimeTableChart::TimeTableChart(QObject *parent) : QObject(parent), colours_(defaultColours()) {}

QVector<TimeTableChart::Bar> TimeTableChart::drawTimeInterval(int port, int sim, const QString &from,
                                                              const QString &to) const
{
    QVector<Bar> out;
    if (port < 1 || port > kPortRows || sim < 1 || sim > kSims)
        return out;
    const std::optional<int> x1 = timeX(from);
    const std::optional<int> x2 = timeX(to);
    // Equal ends draw nothing, which is how drawTimeTable leaves out an inactive interval by
    // passing 00:00 twice.
    if (!x1 || !x2 || *x1 == *x2)
        return out;
    const int y = simY(port, sim);
    const colour::Rgb c = colours_[std::size_t(sim - 1)];
    auto add = [&](int a, int b) {
        // Drops an empty half. 22:00 to 06:00 gives 8255 to 8955 and 555 to 2655, but 22:00 to
        // 00:00 gives only the first, as the second would run from 555 to 555.
        if (a < b)
            out.append(Bar{port, sim, a, b, y, c, from, to});
    };
    if (*x1 < *x2) {
        add(*x1, *x2);
    } else {
        // Over midnight: to the end of the day, and from its start.
        add(*x1, kDayEnd);
        add(kOrigin, *x2);
    }
    return out;
}

void TimeTableChart::initStatisticsTab()
{
    SettingsFile settings(settingsPath());
    for (int i = 1; i <= kSims; ++i) {
        colour::Rgb c = defaultColours()[std::size_t(i - 1)];
        const QString stored = text::trimBlanks(settings.get(settingsSection(), colourKey(i)));
        if (!stored.isEmpty()) {
            // Only plain digits from 0 to 16777215 are accepted; anything else keeps the default,
            // and nothing is written back.
            const std::optional<int> n = wholeValue(stored);
            if (n && *n >= 0 && *n <= 0xFFFFFF && text::isDigits(stored))
                c = colour::Rgb(*n);
        }
        colours_[std::size_t(i - 1)] = c;
    }
    emit changed();
}

void TimeTableChart::drawTimeTable(int day)
{
    bars_.clear();
    drawnDay_ = day;
    const QString none = QStringLiteral("00:00");
    for (int card = 1; card <= kCards; ++card) {
        for (int module = 1; module <= kModulesPerCard; ++module) {
            const int port = (card - 1) * kModulesPerCard + module;
            for (int sim = 1; sim <= kSimsPerModule; ++sim) {
                const SimInfoRec &info = GatewayData.sim(card, module, sim);
                for (int k = 0; k < 4; ++k) {
                    try {
                        // The day is tested first, so dayFlag is never asked about a day outside
                        // the week; kNoDay therefore empties the chart.
                        const bool on = day >= 0 && day < weekday::kDays && info.dayFlag(k, day) != 0;
                        bars_ += drawTimeInterval(port, sim, on ? info.TimeFrom[std::size_t(k)] : none,
                                                  on ? info.TimeTo[std::size_t(k)] : none);
                    } catch (const std::exception &) {
                        // One interval that cannot be drawn is left out; the others follow.
                        qCWarning(lcChart) << "interval left out: port" << port << "SIM" << sim;
                    }
                }
            }
        }
    }
    emit changed();
}

void TimeTableChart::setSelectedDay(int d)
{
    const int v = d >= 0 && d < kDayButtons ? d : -1;
    if (v == selectedDay_)
        return;
    selectedDay_ = v;
    emit changed();
}

void TimeTableChart::cmdDay_MouseDown(int index)
{
    if (index < 0 || index >= kDayButtons)
        return;
    setSelectedDay(index);
    // Runs even when the button was already down, so pressing it again redraws the day. On a new
    // day changed() is raised twice, and at the first the bars are still those of the old day.
    drawTimeTable(index);
}

void TimeTableChart::cmdASRefresh_Click()
{
    drawTimeTable(selectedDay_ >= 0 ? selectedDay_ : kNoDay);
}

void TimeTableChart::cmdLegend_Click(int index)
{
    if (index < 0 || index >= kSims)
        return;
    const std::optional<std::uint32_t> chosen = prompts().colour(colours_[std::size_t(index)]);
    if (!chosen)
        return;
    // Bars already laid out keep their old colour until the next drawTimeTable. The mask keeps the
    // number within the range that initStatisticsTab accepts.
    colours_[std::size_t(index)] = *chosen & 0xFFFFFF;
    emit changed();
    SettingsFile settings(settingsPath());
    // Index 0 is stored as "COL1". If saving fails, the new colour still holds until the colours
    // are loaded again.
    if (!settings.save(settingsSection(), colourKey(index + 1), QString::number(colours_[std::size_t(index)])))
        qCWarning(lcChart) << "legend colour not saved:" << settings.lastErrorNumber();
}

void TimeTableChart::cmdGetASRSimData_Click()
{
    emit getDataRequested();
}

QString TimeTableChart::describe() const
{
    QString out = caption();
    if (drawnDay_ >= 0 && drawnDay_ < kDayButtons)
        out += QStringLiteral(". ") + dayName(drawnDay_);
    if (bars_.isEmpty())
        return out + QStringLiteral(": no SIM time intervals.");
    out += u':';
    QString last;
    for (const Bar &b : bars_) {
        // Both halves of an interval over midnight carry its full from and to, so their texts are
        // equal and the second is skipped. Two identical neighbouring intervals of one SIM merge
        // in the same way.
        const QString item = QStringLiteral(" Port %1 SIM %2 %3 to %4;").arg(b.port).arg(b.sim).arg(b.from, b.to);
        if (item != last) // an interval over midnight is one entry
            out += item;
        last = item;
    }
    return out;
}

} // namespace halvane
