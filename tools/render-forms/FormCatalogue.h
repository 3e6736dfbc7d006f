#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class SampleData;

// The forms the tool renders, by name. A later screen adds its entry here.
struct FormEntry
{
    QString name;
    std::function<std::unique_ptr<QWidget>(SampleData &data)> build;
};

const std::vector<FormEntry> &formCatalogue();
