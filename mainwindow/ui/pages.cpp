/*
 * Draws the frame that page subclasses share and leaves an empty layout below it, which a subclass
 * reaches through body() once this constructor has run. The stack takes its size hints from the
 * current page, or from QStackedWidget when it has none.
 */
#include "mainwindow/ui/pages.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace halvane {

MainPageBase::MainPageBase(int index, const QString &title, QWidget *parent)
    : QWidget(parent), index_(index), title_(title)
{
    setObjectName(QStringLiteral("framMenu%1").arg(index));
    setAccessibleName(title);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 8);
    outer->setSpacing(6);

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setTextFormat(Qt::PlainText);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    heading->setFont(f);
    outer->addWidget(heading);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    outer->addWidget(rule);

    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 4, 0, 0);
    outer->addLayout(body_, 1);
}

QSize PageStack::sizeHint() const
{
    const QWidget *page = currentWidget();
    return page ? page->sizeHint().grownBy(contentsMargins()) : QStackedWidget::sizeHint();
}

QSize PageStack::minimumSizeHint() const
{
    const QWidget *page = currentWidget();
    // An explicit minimum size wins over a smaller hint, side by side: hint 350x320 with minimum
    // 400x300 gives 400x320, before the margins are added.
    return page ? page->minimumSizeHint().expandedTo(page->minimumSize()).grownBy(contentsMargins())
                : QStackedWidget::minimumSizeHint();
}

} // namespace halvane
