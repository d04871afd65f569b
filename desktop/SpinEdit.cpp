/*
 * Keeps the number only as the line edit's text: Value() parses it afresh on each call, and arrow
 * steps and the correction on losing focus write it back through SetValue().
 */
#include "desktop/SpinEdit.h"

#include <QLineEdit>
#include <algorithm>

namespace dcd {

SpinEdit::SpinEdit(int minValue, int maxValue, int value, QWidget* parent)
    : QAbstractSpinBox(parent), min_(minValue), max_(maxValue) {
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // Set before the connection below, so the starting value sends no Change().
    lineEdit()->setText(QString::number(Clamp(value)));
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { emit Change(); });
}

// Equal bounds mean no limit: with 0 and 0, 500 stays 500.
int SpinEdit::Clamp(int value) const { return max_ == min_ ? value : std::clamp(value, min_, max_); }

int SpinEdit::Value() const {
    bool ok = false;
    QString text = lineEdit()->text();
    if (text.startsWith('+')) text.remove(0, 1);
    const int value = text.toInt(&ok, 10);
    return ok ? value : min_;
}

void SpinEdit::SetValue(int value) { lineEdit()->setText(QString::number(Clamp(value))); }

void SpinEdit::SetEditorEnabled(bool enabled) {
    editorEnabled_ = enabled;
    lineEdit()->setReadOnly(!enabled);
}

void SpinEdit::stepBy(int steps) { SetValue(Value() + steps); }

QValidator::State SpinEdit::validate(QString& input, int&) const {
    // Signs and digits only, as the edit always took them.
    for (const QChar c : input)
        if (!c.isDigit() && c != '-' && c != '+') return QValidator::Invalid;
    return QValidator::Acceptable;
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    const int value = Value();
    // Text that is no number reads as min_, passes this test and stays as typed.
    if (Clamp(value) != value) SetValue(value);
    QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace dcd
