// ctlHyperLink: a text label that behaves like a link: a hand pointer over its text, Click on a
// click anywhere on it (or Enter while it has the focus), a dotted focus rectangle while focused.
// It opens nothing itself. The behaviour lives in LinkLabelModel (controls/linklabel.h).
//
//     auto *link = new ctlHyperLink(page);
//     link->setCaption("Select all ports");
//     connect(link, &ctlHyperLink::Click, this, &Page::selectAll);
#pragma once

#include "controls/linklabel.h"

#include <QWidget>

class QLabel;

namespace halvane {

class ctlHyperLink : public QWidget {
    Q_OBJECT
public:
    explicit ctlHyperLink(QWidget *parent = nullptr);

    LinkLabelModel &model() { return model_; }
    const LinkLabelModel &model() const { return model_; }

    QString Caption() const { return model_.Caption(); }
    void setCaption(const QString &c) { model_.setCaption(c); }
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const { model_.WriteProperties(bag); }

    // The label that shows the text.
    QLabel *lblTitre() const { return label_; }

    QSize sizeHint() const override;
    // With AutoSize the control is never smaller than its text.
    QSize minimumSizeHint() const override;

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void apply();
    void fit();

    LinkLabelModel model_;
    QLabel *label_ = nullptr;
    bool pressedOutside_ = false;
};

} // namespace halvane
