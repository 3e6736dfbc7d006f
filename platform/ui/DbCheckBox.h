#pragma once

#include "ui/FieldBound.h"

#include <QCheckBox>

namespace kui {

// A check box bound to a field: checked when the field's text is valueChecked.
class DbCheckBox : public QCheckBox, public FieldBound
{
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget *parent = nullptr);

    QString valueChecked = QStringLiteral("1");
    QString valueUnchecked = QStringLiteral("0");

private:
    void load();
    void toggledByUser(bool checked);
};

} // namespace kui
