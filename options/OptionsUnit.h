// The Options window: hand positions, ball diameter, dwell ratio and frames
// per beat. Its changes reach the animator at once; the animator writes the
// values it derives for each pattern back into the same controls.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/SpinEdit.h"

namespace dcd {
class Program;
}

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(dcd::Program& program);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label5 = nullptr;
    dcd::SpinEdit* SpinEdit1 = nullptr;  // distance between throw positions
    QLabel* Label7 = nullptr;
    QLabel* Label6 = nullptr;
    dcd::SpinEdit* SpinEdit2 = nullptr;  // scoop
    QLabel* Label8 = nullptr;
    QLabel* Label2 = nullptr;
    dcd::SpinEdit* SpinEdit3 = nullptr;  // ball diameter
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // dwell ratio
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    dcd::SpinEdit* SpinEdit4 = nullptr;  // frames per beat
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit4Change();

private:
    dcd::Program& program_;
};
