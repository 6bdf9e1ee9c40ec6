// The drawn button models (ChameleonModel, OwnerButtonModel) in tests: a recorder of the events
// they share, a scripted input and a check of painted pixels.
//
//     ButtonEventLog<OwnerButtonModel> log(model);
//     runButtonScript(model, pointerOver, "over;press 1;release 1;click",
//                     [&](const QString &op, int n) { ... return handled; });   // the model's own steps
//     QCOMPARE(log.text(), QStringLiteral("MouseDown(1) MouseUp(1) Click"));
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTest>

#include <cstdint>
#include <functional>

namespace halvane::test {

// Every mouse, key and click event of a button as one word ("MouseDown(1)", "Click"), in order.
// A test adds the events its model has of its own with add().
template <class Model>
class ButtonEventLog : public QObject {
public:
    explicit ButtonEventLog(Model &b)
    {
        connect(&b, &Model::MouseDown, this, [this](int bt, int, float, float) { add("MouseDown", bt); });
        connect(&b, &Model::MouseUp, this, [this](int bt, int, float, float) { add("MouseUp", bt); });
        connect(&b, &Model::MouseMove, this, [this](int bt, int, float, float) { add("MouseMove", bt); });
        connect(&b, &Model::KeyDown, this, [this](int k, int) { add("KeyDown", k); });
        connect(&b, &Model::KeyPress, this, [this](int k) { add("KeyPress", k); });
        connect(&b, &Model::KeyUp, this, [this](int k, int) { add("KeyUp", k); });
        connect(&b, &Model::Click, this, [this] { events.append(QStringLiteral("Click")); });
    }
    QString text() const { return events.join(QLatin1Char(' ')); }
    QStringList events;

protected:
    void add(const char *name, int v) { events.append(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(v)); }
};

// Runs a script of inputs, steps separated by ";": "over" and "out" set where the pointer is,
// "press N", "release N" and "move N" are mouse button N at (5, 5), "click", "keydown K",
// "keyup K", "focus". Other steps go to `own` (its operation and number), which says whether it
// knew the step; an unknown step fails the test.
template <class Model>
void runButtonScript(Model &b, bool &pointerOver, const QString &script,
                     const std::function<bool(const QString &op, int n)> &own)
{
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList w = step.trimmed().split(QLatin1Char(' '));
        const int n = w.size() > 1 ? w.at(1).toInt() : 0;
        const QString &op = w.at(0);
        if (op == QLatin1String("over"))
            pointerOver = true;
        else if (op == QLatin1String("out"))
            pointerOver = false;
        else if (op == QLatin1String("press"))
            b.onMousePress(n, 0, 5, 5);
        else if (op == QLatin1String("release"))
            b.onMouseRelease(n, 0, 5, 5);
        else if (op == QLatin1String("move"))
            b.onMouseMove(n, 0, 5, 5);
        else if (op == QLatin1String("click"))
            b.onClick();
        else if (op == QLatin1String("keydown"))
            b.onKeyDown(n, 0);
        else if (op == QLatin1String("keyup"))
            b.onKeyUp(n, 0);
        else if (op == QLatin1String("focus"))
            b.onFocusIn();
        else if (!own(op, n))
            QTest::qFail(qPrintable(QStringLiteral("unknown step ") + op), __FILE__, __LINE__);
    }
}

// The first point of `points` whose colour (as `at` reads it) is not the one at the same place in
// `colours`, as "pixel (x, y) is <colour>, expected <colour>" in six hex digits; empty when all are.
template <class At>
QString firstWrongPixel(const At &at, const QList<QPoint> &points, const QList<quint32> &colours)
{
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPoint p = points.at(i);
        const std::uint32_t got = at(p.x(), p.y());
        if (got != colours.at(i))
            return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                .arg(p.x())
                .arg(p.y())
                .arg(got, 6, 16, QLatin1Char('0'))
                .arg(colours.at(i), 6, 16, QLatin1Char('0'));
    }
    return {};
}

} // namespace halvane::test
