#pragma once

#include <QWidget>

#include <memory>

class SampleData;

// The shift dialog, and the first page of the shift report over the sample plant
// (yesterday's day shift, every company).
std::unique_ptr<QWidget> shiftDialogForm(SampleData &data);
std::unique_ptr<QWidget> shiftReportPageForm(SampleData &data);
