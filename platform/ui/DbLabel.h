#pragma once

#include "ui/FieldBound.h"

#include <QLabel>

namespace kui {

// Shows one field of the current record, in the field's display format.
class DbLabel : public QLabel, public FieldBound
{
    Q_OBJECT

public:
    explicit DbLabel(QWidget *parent = nullptr);

private:
    void load();
};

} // namespace kui
