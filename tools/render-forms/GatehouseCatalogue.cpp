#include "GatehouseCatalogue.h"

#include "gatehouse/MovementPhoto.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/QuickExit.h"
#include "gatehouse/U_Historico.h"
#include "gatehouse/U_Patio.h"
#include "gatehouse/U_Portaria.h"
#include "gatehouse/U_PortariaDetalhe.h"

#include "camera/CameraDialog.h"
#include "camera/ImageFrameSource.h"

#include "db/Query.h"
#include "ui/DbTableView.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// The sample plant's first company is the one the gate works for.
void makeCompanyCurrent()
{
    kdb::Query q;
    q.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(1); END;"));
    q.execSql();
}

std::unique_ptr<QWidget> listScreen(SampleData &)
{
    makeCompanyCurrent();
    return std::unique_ptr<QWidget>(kui::createForm<TF_Portaria>());
}

bool hasPhoto(kdb::Query &rows)
{
    kdb::Query photo;
    photo.setSql(MovementStatements::leFoto());
    photo.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"),
                   rows.fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).value());
    photo.open();
    return !photo.isEmpty() && !photo.field(0).isNull();
}

// The sample movements carry no photographs: the first employee's is stored on this one.
void copyAnEmployeePhoto(kdb::Query &rows)
{
    kdb::Query employee;
    employee.setSql(QStringLiteral("SELECT FOTO, NOME_ARQUIVO_FOTO FROM KERVO_RH.V_FUNCIONARIO_ATIVO"
                                   " WHERE FOTO IS NOT NULL ORDER BY CODIGO_FUNCIONARIO"));
    employee.open();
    if (employee.isEmpty())
        return;
    kdb::Query store;
    store.setSql(MovementStatements::gravaFoto());
    store.setParam(QStringLiteral("FOTO"), employee.field(0).value());
    store.setParam(QStringLiteral("NOME_ARQUIVO_FOTO"), employee.field(1).value());
    store.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"),
                   rows.fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).value());
    store.execSql();
}

// The detail screen over a pending movement of a registered driver with a photograph. The list it edits
// becomes the screen's child, so the one returned widget owns both.
std::unique_ptr<QWidget> detailScreen(SampleData &)
{
    makeCompanyCurrent();
    TF_Portaria *list = kui::createForm<TF_Portaria>();
    list->show();
    list->hide();
    kdb::Query &rows = list->MainTable;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (!rows.fieldByName(QStringLiteral("CODIGO_MOTORISTA")).isNull() && hasPhoto(rows))
            break;
    }
    if (rows.eof()) {
        rows.first();
        copyAnEmployeePhoto(rows);
    }
    rows.edit();
    TF_PortariaDetalhe *detail = list->F_PortariaDetalhe;
    detail->setParent(nullptr, detail->windowFlags());
    list->setParent(detail, list->windowFlags());
    return std::unique_ptr<QWidget>(detail);
}

// The one-step exit of a pending movement, a fleet vehicle's when there is one.
std::unique_ptr<QWidget> quickExitScreen(SampleData &)
{
    makeCompanyCurrent();
    kdb::Query pending;
    pending.setSql(QStringLiteral("SELECT SEQUENCIAL_CONTROLE_VEICULO FROM KERVO_PEC.CONTROLE_VEICULO"
                                  " WHERE DATA_SAIDA IS NULL ORDER BY NVL(CODIGO_VEICULO, 0) DESC,"
                                  " SEQUENCIAL_CONTROLE_VEICULO"));
    pending.open();
    auto *dialog = kui::createForm<TF_SaidaRapida>();
    if (!pending.isEmpty())
        dialog->Abre(pending.field(0).value(), nullptr);
    return std::unique_ptr<QWidget>(dialog);
}

// The yard board over the sample plant's vehicles inside, all companies.
std::unique_ptr<QWidget> yardBoard(SampleData &)
{
    makeCompanyCurrent();
    return std::unique_ptr<QWidget>(kui::createForm<TF_Patio>());
}

// The camera dialog showing a live frame: the first employee's photograph stands for the
// gate's camera.
std::unique_ptr<QWidget> cameraDialog(SampleData &)
{
    kdb::Query employee;
    employee.setSql(QStringLiteral("SELECT FOTO, NOME_ARQUIVO_FOTO FROM KERVO_RH.V_FUNCIONARIO_ATIVO"
                                   " WHERE FOTO IS NOT NULL ORDER BY CODIGO_FUNCIONARIO"));
    employee.open();
    QImage frame(QSize(640, 480), QImage::Format_RGB32);
    frame.fill(Qt::darkGray);
    if (!employee.isEmpty())
        frame = decodeMovementPhoto(employee.field(0).asBytes(), employee.field(1).asString());
    auto *source = new kcam::ImageFrameSource(QList<QImage>{frame});
    auto dialog = std::make_unique<kcam::CameraDialog>(*source);
    // The source lives as long as the dialog.
    source->setParent(dialog.get());
    dialog->show();
    QElapsedTimer waited;
    waited.start();
    while (!dialog->showsFrame() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return dialog;
}

// The history of a pending movement after the gate's usual changes: its exit planned, its
// destination corrected, a photograph stored.
std::unique_ptr<QWidget> historyScreen(SampleData &)
{
    makeCompanyCurrent();
    kdb::Query pending;
    pending.setSql(QStringLiteral(
        "SELECT MIN(SEQUENCIAL_CONTROLE_VEICULO) SEQUENCIAL_CONTROLE_VEICULO FROM KERVO_PEC.CONTROLE_VEICULO"
        " WHERE DATA_SAIDA IS NULL"));
    pending.open();
    const kdb::Value key = pending.field(0).value();
    for (const char *change : {"UPDATE KERVO_PEC.CONTROLE_VEICULO SET DESTINO = 'PORTO ALEGRE', KM_SAIDA = 120500"
                               " WHERE SEQUENCIAL_CONTROLE_VEICULO = :K",
                               "UPDATE KERVO_PEC.CONTROLE_VEICULO SET DESTINO = 'CANOAS'"
                               " WHERE SEQUENCIAL_CONTROLE_VEICULO = :K"}) {
        kdb::Query q;
        q.setSql(QString::fromLatin1(change));
        q.setParam(QStringLiteral("K"), key);
        q.execSql();
    }
    pending.first();
    copyAnEmployeePhoto(pending);
    return std::unique_ptr<QWidget>(kui::createForm<TF_Historico>(key));
}

} // namespace

std::vector<FormEntry> withGatehouseScreens(std::vector<FormEntry> forms)
{
    forms.push_back({QStringLiteral("TF_Portaria"), listScreen});
    forms.push_back({QStringLiteral("TF_PortariaDetalhe"), detailScreen});
    forms.push_back({QStringLiteral("TF_SaidaRapida"), quickExitScreen});
    forms.push_back({QStringLiteral("TF_Patio"), yardBoard});
    forms.push_back({QStringLiteral("CameraDialog"), cameraDialog});
    forms.push_back({QStringLiteral("TF_Historico"), historyScreen});
    return forms;
}
