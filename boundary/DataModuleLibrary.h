#pragma once

#include "db/Database.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kui {
class TranslationDispatcher;
class GridLocalizer;
} // namespace kui

// A set of same-sized pictures; the module carries these lists for the screens that use them.
struct ImageList
{
    QSize size;
    QList<QPixmap> images;
};

struct GridStyle
{
    QColor background;
    QColor text;
    QFont font;
};

// The grid styles and the two sheets built from them ("Default" for table views,
// "Default2" for banded ones).
struct StyleRepository
{
    struct Sheet
    {
        QString caption;
        GridStyle content, evenRows, oddRows, inactiveSelection, selection, footer, group, groupByBox, header,
            indicator, preview, bandHeader;
    };
    Sheet Default;
    Sheet Default2;
};

// The library's database module: the shared connection "Data_Base", the translation
// dispatcher, the grid layer's localizer and the shared visual resources.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    // settingsPath names the installation settings file (server, user, passwords); an empty
    // path takes the default place. Only the module's own log-on reads it: adopting the
    // host's connection needs none of it.
    explicit TDataModule_Library(QObject *owner = nullptr, const QString &settingsPath = {});
    ~TDataModule_Library() override;

    kdb::Database Database1;
    kui::TranslationDispatcher &siLangDispatcher_Main;
    kui::GridLocalizer &cxLocalizer;
    ImageList imageListVeiculos{QSize(256, 150), {}};
    ImageList ImageListCheckListVeiculos{QSize(256, 150), {}};
    ImageList ImageListPneus{QSize(48, 70), {}};
    StyleRepository Main_StyleRepository;

    void DataModuleCreate();
    // Reads the installation settings for the own log-on; throws UsageError naming the
    // file and the reason when they cannot be read.
    void Database1BeforeConnect(kdb::Database &sender);
    void Database1AfterConnect(kdb::Database &sender);
    void SetEmpresa(double codigoEmpresa);

    // The connection's parameter list as designed, with the installation's settings.
    static QStringList designTimeParams(const QStringList &installationSettings);

private:
    QString m_settingsPath;
    // The list as this module last set it; a list the host gave is left alone.
    QStringList m_designParams;
    QString m_rolePassword;
};

// The folder of the running program (the host), where its optional files live.
QString hostExecutableFolder();
