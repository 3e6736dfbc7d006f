#pragma once

#include "ui/DataControl.h"

#include <QLineEdit>

#include <functional>

// A single-line edit for one number. Focused, it edits a plain fixed-point text under a
// key filter that keeps it a number with at most Decimals decimals; unfocused, it paints
// the value formatted, with thousands separators if wanted. An optional range is checked
// when the focus leaves: a value outside it keeps the focus in the control.
class TNumEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    // The text read as a number (0 while the text is the control's own name).
    long double Value() const;
    void SetValue(long double value);

    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);
    int Decimals() const { return FDecimals; }
    void SetDecimals(quint8 decimals);
    void SetShowSeparator(bool on);
    void SetMaxValue(long double v) { FMaxValue = v; }
    void SetMinValue(long double v) { FMinValue = v; }

    // The text the control paints while it does not have the focus.
    QString formattedText() const;

    // Called when the value leaves the range; the control beeps when it is unset.
    std::function<void(QObject *sender)> OnOutOfRange;
    std::function<void(QObject *sender)> OnEnter;
    std::function<void(QObject *sender)> OnExit;
    // Sees every typed character before the filter; setting it to null drops it.
    std::function<void(QObject *sender, QChar &key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool CheckRange();
    void filterKey(QKeyEvent *event, QChar key);
    bool fitsWidth(const QString &text) const;
    void paintValue();

    Qt::Alignment FAlignment = Qt::AlignRight;
    quint8 FDecimals = 2;
    long double FMaxValue = 0;
    long double FMinValue = 0;
    bool FShowSeparator = true;
    bool m_clickedIn = false;
    kui::datacontrol::FocusState m_focus;
};
