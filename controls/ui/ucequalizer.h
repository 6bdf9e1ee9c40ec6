// ucEqualizer: the level meter as a widget: 30 segments from green through yellow to red in a
// thin frame on white; ShowEqualizer(n) lights segments 1..n. The drawing is LevelMeterModel's.
#pragma once

#include "controls/levelmeter.h"

#include <QWidget>

namespace halvane {

class ucEqualizer : public QWidget {
    Q_OBJECT
public:
    explicit ucEqualizer(QWidget *parent = nullptr);

    void LoadEqualizer();
    void ShowEqualizer(int nCount);

    const LevelMeterModel &model() const { return model_; }
    QSize sizeHint() const override { return model_.frame().size(); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void describeLevel();

    LevelMeterModel model_;
};

} // namespace halvane
