// A whole-number edit with arrow buttons, behaving as the program's handlers
// expect: Value() reads the text as typed (even outside the range; the minimum
// when it is not a number), SetValue() pulls a value into the range, Change()
// fires on every change of the text (typing, arrows, or the program), and a
// value typed outside the range is pulled in when the control loses focus.
#pragma once

#include <QAbstractSpinBox>

namespace dcd {

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    SpinEdit(int minValue, int maxValue, int value, QWidget* parent = nullptr);

    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Value() const;
    void SetValue(int value);
    // Whether the text can be typed into; the arrows work either way.
    void SetEditorEnabled(bool enabled);
    bool EditorEnabled() const { return editorEnabled_; }
    // The line edit inside, for typing in tests.
    QLineEdit* Editor() const { return lineEdit(); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString&) const override {}

signals:
    void Change();

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Clamp(int value) const;

    int min_;
    int max_;
    bool editorEnabled_ = true;
};

}  // namespace dcd
