#pragma once

#include <QLineEdit>

#include <optional>

namespace kesvar::gui {

// A number box that takes only the digits 0 to 9 and the point (and, where allowed, a minus sign;
// backspace still works); any other key is swallowed. A text that is still not a number (two
// points) is refused when saving.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    // Lets a minus sign be typed, for a signed figure such as a balance.
    void setNegativeAllowed(bool allowed) { m_negativeAllowed = allowed; }

    // Shows a stored figure; none leaves the box empty.
    void setNumber(const std::optional<double> &value);
    // The box's figure, none when it is empty. A text that is not a number is refused naming the
    // box by `label` and pointing the editor at `column`.
    std::optional<double> number(const QString &label, const QString &column) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_negativeAllowed = false;
};

} // namespace kesvar::gui
