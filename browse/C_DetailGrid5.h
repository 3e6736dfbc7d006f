#pragma once

#include "ui/Form.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;

namespace kdb {
class Query;
}

namespace kui {
class DbGrid;
class PopupMenu;
class SpeedButton;
class ToolBar;
} // namespace kui

// One control or menu item the view-only lock changed, and how to give it back.
struct TSavedObject
{
    QPointer<QObject> SavedObject;
    QString SavedClass; // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    std::function<void(QObject *)> OnShow; // entry 0 only: the form's show handler
    std::function<void(QObject *)> OnEnter;
    std::function<void(QObject *)> OnExit;
    std::function<void(QObject *, int &, Qt::KeyboardModifiers)> OnKeyDown;
};

// The base of every record-editing screen. A list screen hands it its main query and the
// form edits that query's current record in place: new record, alter (view-only for a
// user without the alter right), display only, or delete without showing itself. It owns
// the save protocol (finish the active field, post, apply inside a transaction, OnCommit,
// commit or roll back) and the question about unsaved changes on close. The derived screen
// supplies the data-aware controls, bound to the list's data source, and their validation.
class TF_DetailGrid5 : public kui::Form
{
    Q_OBJECT

public:
    enum TCloseAction { caNone, caHide, caFree, caMinimize };

    explicit TF_DetailGrid5(QWidget *parent = nullptr);
    ~TF_DetailGrid5() override;

    QWidget *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    kui::ToolBar *ToolBar1;
    QWidget *Bevel_Panel;
    QWidget *Template_Separator1;
    kui::SpeedButton *B_Novo;
    kui::SpeedButton *B_Grava;
    QWidget *Template_Separator2;
    kui::SpeedButton *B_Sair;
    kui::PopupMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Grava1;
    QAction *N1;
    QAction *Sair1;
    // Not the form's: a screen attaches it to a control of its own.
    kui::PopupMenu *PopupMenu2;
    QAction *Adiciona1;
    QAction *Modifica1;
    QAction *Exclui1;

    // The list's main query, set by each mode call.
    kdb::Query *MainTable = nullptr;
    int ButtonResult = 0;
    // Takes the focus when the form shows.
    QWidget *FirstTabField = nullptr;
    // Runs inside the save (false) or delete (true) transaction after the updates are
    // applied; an error in it rolls everything back.
    std::function<void(bool)> OnCommit;
    std::function<void(bool)> OnCancel;
    // The user's rights, read when new-record or alter mode starts.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The form's show handler: FormShow unless the view-only lock holds it.
    std::function<void(QObject *)> OnShow;

    // The modes. Each shows the form modally over the query's current record; afterwards a
    // record still in edit or insert state loses its unsaved changes. Errors before the
    // form shows (the rights, the new record) propagate.
    void NovoRegistro(kdb::Query &MainQuery);
    void AlteraRegistro(kdb::Query &MainQuery);
    void ConsultaRegistro(kdb::Query &MainQuery);
    // Deletes the current record when Pergunta asks and the user says Yes, or when Retorno
    // is mrYes without asking. A failure rolls back, discards the query's cached changes
    // and propagates.
    void ExcluiRegistro(kdb::Query &MainQuery, bool Pergunta, int Retorno);

    void Novo();
    void Altera();
    // Posts the record and applies the query's cached updates inside a transaction, then
    // OnCommit and the commit. On failure the transaction is rolled back, the record is back
    // in the state it had (a new record still new) with its values, and the error
    // propagates.
    void Grava();
    void Cancela();
    // Finishes the entry of the focused control: its pending text reaches the record and
    // the exit check of a data edit runs once; a refused value throws and ends the save.
    void ExecutaOnExit();

    virtual void B_NovoClick(QObject *Sender);
    virtual void B_GravaClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void Novo1Click(QObject *Sender);
    virtual void Grava1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    void FormCreate(QObject *Sender) override;
    virtual void FormClose(QObject *Sender, TCloseAction &Action);
    virtual void FormActivate(QObject *Sender);
    // Sorts the grid's query by the column whose title was clicked.
    virtual void CliqueTitulo(kui::DbGrid *Grid, int Column);

    // The lock table: entry 0 holds the show handler; empty when nothing is locked.
    const std::vector<TSavedObject> &savedObjects() const { return SavedObjects; }

protected:
    void previewKeyPress(QWidget *target, QChar &key) override;
    // Tab, Shift+Tab and Enter pass over read-only boxes: there is nothing to type there.
    bool focusNextPrevChild(bool next) override;
    // The delete question; a screen names the record it deletes.
    virtual QString deleteQuestion() const;
    bool queryClose() override;
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void translateTexts();
    void readRights();
    void restoreLock();
    void lockForViewOnly();
    void showInMode();
    bool canSave() const;

    QString LogKervo;
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    bool m_placed = false;
};
