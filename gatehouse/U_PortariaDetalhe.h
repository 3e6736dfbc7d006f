#pragma once

#include "browse/C_DetailGrid5.h"

#include "db/Value.h"

#include <QString>

#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QToolButton;
class TF_Portaria;

namespace kvis {
class PlateReaderInterface;
struct PlateReading;
} // namespace kvis

namespace kdb {
class Field;
class Query;
} // namespace kdb

namespace kui {
class DataSource;
class DbDateTimeEdit;
class DbEdit;
class DbLabel;
class DbMemo;
class PictureBox;
} // namespace kui

// One vehicle movement entered or changed: the current row of the gatehouse list, edited in
// place through the list's data source. Leaving the plate, the vehicle or the driver checks
// it against the fleet and staff registers; the photograph comes from a picture file or the
// driver's own record and is written by its own statements.
class TF_PortariaDetalhe : public TF_DetailGrid5
{
    Q_OBJECT

public:
    // The list whose rows this screen edits; it owns the screen.
    explicit TF_PortariaDetalhe(TF_Portaria *list);
    ~TF_PortariaDetalhe() override;

    kui::DbLabel *txtEmpresa;
    kui::DbEdit *edtPlacaVeiculo;
    kui::DbEdit *edtVeiculo;
    QToolButton *btnVeiculo;
    kui::DbLabel *txtDescricaoVeiculo;
    kui::DbEdit *edtPlacaCavalo;
    kui::DbLabel *txtTipoVeiculo;
    kui::DbLabel *DBTDataCriacao;
    kui::DbLabel *DBTUsuarioCriacao;
    kui::DbDateTimeEdit *AdrockDBDateTimeEdit1;
    kui::DbEdit *DBEdit6;
    kui::DbDateTimeEdit *edtDataEntrada;
    kui::DbDateTimeEdit *AdrockDBDateTimeEdit2;
    kui::DbEdit *DBEdit5;
    kui::DbEdit *edtMotorista;
    QToolButton *btnMotorista;
    kui::DbEdit *edtNomeMotorista;
    kui::DbEdit *DBEdit3;
    kui::DbMemo *DBMemo1;
    QGroupBox *GroupBox1;
    kui::PictureBox *Foto;
    // Beside the plate while it holds a plate read from the photograph that the operator has
    // not confirmed yet (by leaving the field, Enter included) nor typed over.
    QLabel *lblPlacaLida;

    // How sure the reading of a photograph's plate must be for it to be offered: the
    // installation's PLACA CONFIANCA when the screen is made.
    double plateReadingThreshold;
    // The photograph from the gate's camera: the photo's popup entry, also the action of the
    // button under the photo box, on F9.
    QToolButton *btnCamera;
    QAction *Camera1;
    // "Histórico" of the movement: a menu item and Ctrl+H.
    QAction *Historico1;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void edtPlacaVeiculoExit(QObject *Sender);
    void edtVeiculoExit(QObject *Sender);
    void edtVeiculoKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void btnVeiculoClick(QObject *Sender);
    void edtMotoristaExit(QObject *Sender);
    void edtMotoristaKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void btnMotoristaClick(QObject *Sender);
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void FotoDblClick(QObject *Sender);
    void Adiciona1Click(QObject *Sender);
    void Exclui1Click(QObject *Sender);
    void CameraClick(QObject *Sender);
    void Historico1Click(QObject *Sender);

    // The plate writable on white, or read-only on the button face.
    void HabilitaPlaca(bool Habilita);
    // Shows the movement's stored photograph; one that does not decode leaves the box empty.
    void CarregaFoto();

    // What the plate, vehicle and driver checks last looked up.
    QString vOldPlacaVeiculo;
    double vOldVeiculo = 0;
    double vOldCodigoMotorista = 0;

    // The open-picture dialog's filter.
    static QString pictureFilter();

    // Removes, in one transaction, the new movement that the driver check or the photograph
    // stored before the operator saved it, when the operator left the record unsaved; the
    // list calls it once the screen has closed.
    void discardEarlyStore();

protected:
    void retranslateUi() override;
    // Names the movement: its plate and entry time.
    QString deleteQuestion() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void connectScreenHandlers();
    void translateScreenTexts();
    void setGlyphs();
    kdb::Query &row() const;
    kdb::Field &field(const char *name) const;
    // A code read as a number: null counts as 0.
    double code(const char *name) const;
    bool isNewRow() const;
    bool isEditingRow() const;
    // Nothing is written while saving is not allowed (view-only or display-only).
    bool mayStore() const;
    void storeNow();
    void clearVehicle(bool focusVehicle);
    // Shows the refusal, clears the vehicle, sends the user to its code and stops silently.
    void refuseVehicle(const QString &message);
    // The refusals of an inactive, written-off or (on a new row or another vehicle) blocked
    // equipment, from the row of a vehicle look-up.
    void checkEquipment(kdb::Query &equipment, double codeBefore);
    void setNameWritable(bool writable);
    void paintReadOnly(QWidget *edit, bool readOnly);
    void copyDriverPhoto(const QByteArray &photo, const QString &fileName);
    void choosePhoto();
    // GravaFoto with bytes that passed the photograph's checks, and the photo box refilled.
    void takePhoto(const QByteArray &bytes, const QString &fileName);
    void storeHeldPhoto();
    void storePhoto(const QByteArray &bytes, const QString &fileName);
    // The camera's button and entry usable only when a camera is there; else their hint
    // says why.
    void updateCamera();
    // Names the other movement pending with the plate and offers its exit; stops silently
    // unless that exit was stored.
    void offerPendingExit(const QString &plate);
    // A new photograph's plate, offered in the plate field when the operator has typed none.
    void suggestPlate(const QByteArray &photo);
    std::optional<kvis::PlateReading> readPlate(const QByteArray &photo);
    void forgetPlateSuggestion();

    TF_Portaria *m_list;
    // The key of the new movement stored early, until the operator saves it.
    kdb::Value m_storedEarly;
    // The plate (as plates compare) whose pending movement was offered last.
    QString m_offeredPlate;
    // Loaded with its library on the first photograph.
    std::unique_ptr<kvis::PlateReaderInterface> m_plateReader;
    // The plate offered from the photograph, until it is confirmed or typed over.
    QString m_plateSuggestion;
    // A photograph whose plate was read into the record: stored with the record once the
    // operator has confirmed the plate.
    struct HeldPhoto
    {
        QByteArray bytes;
        QString fileName;
    };
    std::optional<HeldPhoto> m_heldPhoto;
};
