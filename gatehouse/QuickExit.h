#pragma once

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "db/Value.h"
#include "ui/Form.h"

#include <QString>

class QLabel;
class QPushButton;

namespace kui {
class DataSource;
class DbDateTimeEdit;
class DbEdit;
class DbLabel;
} // namespace kui

// The exit of one pending movement in a single step: its plates, driver and entry shown,
// the exit preset to the server's time, the exit odometer and, for a fleet vehicle, the
// expected return typed. Enter stores, from any field; Esc leaves without storing. The
// movement is written by its modify statement after the very checks the detail screen's
// store runs, and only while it is still pending.
class TF_SaidaRapida : public kui::Form
{
    Q_OBJECT

public:
    explicit TF_SaidaRapida(QWidget *parent = nullptr);
    ~TF_SaidaRapida() override;

    // The movement, edited in memory until it is stored.
    kdb::Query Movimento;
    kdb::UpdateSql UPD_Movimento;
    kui::DataSource *DS_Movimento;

    kui::DbLabel *txtEmpresa;
    kui::DbLabel *txtPlacaVeiculo;
    kui::DbLabel *txtPlacaCavalo;
    kui::DbLabel *txtMotorista;
    kui::DbLabel *txtDataEntrada;
    kui::DbLabel *txtKmChegada;
    kui::DbDateTimeEdit *edtDataSaida;
    kui::DbEdit *edtKmSaida;
    kui::DbDateTimeEdit *edtPrevisaoRetorno;
    QLabel *lblTeclas;
    QPushButton *btnGravar;
    QPushButton *btnSair;

    // Reads the movement with that key and prepares its exit. False, after saying why over
    // messageParent, when it no longer exists or is no longer pending.
    bool Abre(const kdb::Value &key, QWidget *messageParent);
    // Checks and stores the exit, then closes; a refusal keeps the dialog open on the field
    // at fault, and a movement closed meanwhile by another gate is left as that gate stored it.
    void Grava();
    // "Saída registrada: <plate> <dd/mm/yyyy hh:mm>" once stored; empty until then.
    QString mensagem() const { return m_message; }

protected:
    void previewKeyPress(QWidget *target, QChar &key) override;
    void retranslateUi() override;
    void showStep() override;

private:
    void buildControls();
    void translateScreenTexts();
    void checkBeforePost(kdb::Query &row);
    // Holds the movement for the store; false when it is no longer there to hold.
    bool reserve();
    // Why the movement cannot take an exit any more; empty when it still can.
    static QString notPendingReason(const kdb::Value &key);

    QString m_message;
};

// Opens the one-step exit for the pending movement with that key, over parent. Returns
// the message line "Saída registrada: <plate> <dd/mm/yyyy hh:mm>" when the exit was
// stored, an empty string when the operator left without storing.
QString registrarSaida(const kdb::Value &key, QWidget *parent);
