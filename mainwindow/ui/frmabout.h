// The About box: a picture across the top, the console's text and a "&Close" button (Escape
// presses it). The text is set each time the box opens.
#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace halvane {

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget *parent = nullptr);

    // txtAbout: the text as given (lines ended by CR LF), shown centred.
    void setAboutText(const QString &text);
    QString aboutText() const { return text_; }
    // The text box as shown (for tests and screenshots).
    QTextEdit *textBox() const { return txtAbout_; }
    QPushButton *closeButton() const { return cmdClose_; }

    // Opens the box modal to parent with the text for the gateway's system version.
    static void showAbout(QWidget *parent, const QString &systemVersion);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTextEdit *txtAbout_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
    QString text_;
};

} // namespace halvane
