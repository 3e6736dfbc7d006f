/*
 * Turns an exception into a modal message box or, for an accounting error, into a round trip
 * through the database and a separate screen. Translate chooses between the two by the raw text.
 * The dialog way asks the database for a readable message, falls back on the engine classification
 * and then on the raw text, and blocks until the user closes it. The accounting way records, shows
 * and clears the inconsistencies in that order, holding m_inAccountingPath meanwhile so that
 * errors raised on the way take the dialog. Both wordings of the last error shown stay in members
 * for the copy command.
 */
#include "boundary/TF_Erro.h"

#include "boundary/AccountingScreen.h"
#include "boundary/EngineErrorMessage.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>

#include <optional>

namespace {

// The button's style sheet repeats this colour and darkBlue as #000080 and #0A246A, so a change
// here needs the same change there.
const QColor navy(0x00, 0x00, 0x80);
const QColor darkBlue(0x0A, 0x24, 0x6A);
const QColor band(0x2B, 0x5C, 0xA8);

QString messageText(const std::exception &e)
{
    if (const auto *k = dynamic_cast<const kdb::Error *>(&e))
        return k->message();
    return QString::fromUtf8(e.what());
}

// Windows memos keep CR LF between lines, and the clipboard text is made from them.
QString withCrLf(const QString &text)
{
    QString t = text;
    // Pairs are collapsed first: otherwise the CR and the LF of one break would each become a
    // break of their own, and two adjoining lines would come out with an empty line between them.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

} // namespace

QPixmap errorBackground(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // For the dialog's 479 pixels the band is 479 / 3 - 20 = 139 wide, so the memo, which starts
    // at 159, lies on white ground.
    const int bandWidth = size.width() / 3 - 20;
    QLinearGradient g(0, 0, bandWidth, size.height());
    g.setColorAt(0, band.lighter(115));
    g.setColorAt(1, darkBlue);
    p.fillRect(QRect(0, 0, bandWidth, size.height()), g);
    p.save();
    p.translate(bandWidth / 2.0 + 10, size.height() / 2.0);
    p.rotate(-90);
    QFont f(QStringLiteral("DejaVu Sans"), 22, QFont::Bold, true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(-size.height() / 2, -20, size.height(), 40), Qt::AlignCenter, QStringLiteral("KERVO"));
    p.restore();
    p.setPen(QPen(darkBlue, 2));
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    return pm;
}

QPixmap errorIcon(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4 pixels taken off keep the outline inside the pixmap: at 53 by 57 the circle is 49
    // across, with its corner at (2, 4). The mark's bar and dot are fractions of this diameter and
    // scale with it.
    const qreal d = std::min(size.width(), size.height()) - 4;
    const QRectF circle((size.width() - d) / 2, (size.height() - d) / 2, d, d);
    QRadialGradient g(circle.center() - QPointF(d / 6, d / 6), d / 1.5);
    g.setColorAt(0, QColor(0x6F, 0x9C, 0xE8));
    g.setColorAt(1, QColor(0x15, 0x3E, 0x9A));
    p.setBrush(g);
    p.setPen(QPen(darkBlue, 1.5));
    p.drawEllipse(circle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF c = circle.center();
    p.drawRoundedRect(QRectF(c.x() - d * 0.07, circle.top() + d * 0.18, d * 0.14, d * 0.42), d * 0.05, d * 0.05);
    p.drawEllipse(QPointF(c.x(), circle.top() + d * 0.75), d * 0.08, d * 0.08);
    return pm;
}

TF_Erro::TF_Erro(QWidget *parent, AccountingScreenMaker *accountingScreens)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_accountingScreens(accountingScreens)
{
    setObjectName(QStringLiteral("F_Erro"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    setFont(font);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(errorBackground(QSize(479, 208)));

    Image2 = new QLabel(this);
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(errorIcon(QSize(53, 57)));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, navy);
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);

    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    QFont bold = font;
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setStyleSheet(
        QStringLiteral("QPushButton { color: #000080; border: 1px solid #0A246A; background: white; }"
                       "QPushButton:hover { background: #E8EEF8; }"));

    PopupMenu1 = new QMenu(this);
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Fechar1); // Enter closes from the memo, the only control that takes the focus

    kui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    kui::connectGuarded(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    kui::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    kui::connectGuarded(Memo1, &QWidget::customContextMenuRequested, this,
                        [this](const QPoint &pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
    // The actions were created with empty texts, so this call has to follow the creation of the
    // widgets and actions it fills.
    retranslate();
}

void TF_Erro::retranslate()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent *event)
{
    // setFont and setPalette in the constructor already send change events here, before the child
    // widgets exist; the test on the type keeps retranslate from using pointers not yet set.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

std::optional<QString> TF_Erro::databaseMessage(const QString &raw)
{
    // None when the database cannot translate (connection lost): the dialog must show all
    // the same, and this second failure goes no further.
    try {
        kdb::Query q(QStringLiteral("Data_Base"), this);
        q.setSql(QStringLiteral("select kervo.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        q.setParam(QStringLiteral("1"), raw);
        q.open();
        return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString TF_Erro::readableMessage(const std::exception &error)
{
    const QString raw = messageText(error);
    // Three outcomes are possible: no value if the query failed, the same text if the database has
    // nothing better, or a new wording. The first two go on to the engine's classification.
    const std::optional<QString> answer = databaseMessage(raw);
    // The enterprise database's words stand; an engine error it leaves as it was is read
    // from what the engine says of it, so the driver's own text is never the message.
    if (answer && *answer != raw)
        return *answer;
    return EngineErrorMessage::forError(error).value_or(raw);
}

// The mark is looked for in the raw text, before any translation, since the readable message need
// not carry it. The sender plays no part.
void TF_Erro::Translate(QObject *, const std::exception &error)
{
    const QString raw = messageText(error);
    // An error raised while the accounting screen is open is an ordinary one: the path
    // does not run inside itself, and its inconsistencies are cleared once, at its end.
    if (raw.contains(QLatin1String("CTB_ONLINE")) && !m_inAccountingPath) {
        accountingPath();
        return;
    }
    showDialog(error);
}

// Stores the raw and the readable text before exec, because the copy command reads both while the
// dialog is open. exec runs its own event loop and returns after done, so the caller waits for the
// user.
void TF_Erro::showDialog(const std::exception &error)
{
    sMensagemTecnica = messageText(error);
    m_shownMessage = withCrLf(readableMessage(error));
    Memo1->setPlainText(m_shownMessage);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    Memo1->setFocus();
    exec();
}

// The recording statement stands outside the try: if it fails, the screen and the clearing are
// skipped and the exception goes to the caller. A failing screen, by contrast, is held back until
// the clearing has run.
void TF_Erro::accountingPath()
{
    // Restores the flag on leaving, by exception too; left at true, later accounting errors would
    // be shown as ordinary ones.
    const QScopedValueRollback inPath(m_inAccountingPath, true);
    {
        kdb::Query record(QStringLiteral("Data_Base"), this);
        record.setSql(QStringLiteral("BEGIN") +
                      QStringLiteral("  KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                      QStringLiteral("END;"));
        record.execSql();
    }
    std::exception_ptr screenFailure;
    try {
        showAccountingScreen();
    } catch (const kui::SilentAbort &) {
        // Already told.
    } catch (const std::exception &) {
        // Held as an exception_ptr, the error retains its dynamic type, on which the cast in
        // messageText depends when it is shown later.
        screenFailure = std::current_exception();
    }
    {
        kdb::Query clear(QStringLiteral("Data_Base"), this);
        clear.setSql(QStringLiteral("BEGIN") +
                     QStringLiteral("  KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                     QStringLiteral("  DELETE KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
        clear.execSql();
    }
    // A screen that could not open or show is reported once the table is clean again.
    if (screenFailure) {
        try {
            std::rethrow_exception(screenFailure);
        } catch (const std::exception &e) {
            showDialog(e);
        }
    }
}

// Without a maker the method returns at once, though the recording and clearing around it still
// take place.
void TF_Erro::showAccountingScreen()
{
    if (!m_accountingScreens)
        return;
    AccountingScreen *screen = m_accountingScreens->createScreen();
    // Set before the screen is used, so that it goes back to its maker even when reopening or
    // showing throws.
    const auto release = qScopeGuard([this, screen] { m_accountingScreens->releaseScreen(screen); });
    screen->reopenInconsistencies();
    if (screen->hasInconsistencies())
        screen->showInconsistencies();
}

// Serves the button and the Fechar action alike; done ends the exec that showDialog waits in.
void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

// The shown message has had its line breaks made uniform; the technical text goes in just as the
// exception gave it.
QString TF_Erro::technicalText() const
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("****** Mensagem Exibida ******") + crlf + m_shownMessage + crlf + crlf +
           QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(technicalText());
}
