// The end-to-end tests' eyes inside kervo-host: preloaded into the host (LD_PRELOAD), it
// answers what is on the screen over a local socket, so a test can wait for a window, a
// focus or a grid's rows instead of sleeping. It only reads: keys and clicks come from the X
// server, as an operator's do. It knows Qt alone, nothing of the library it looks at.
//
// One request per line, one JSON object per answer line:
//   state                the active window, the focused widget, the shown top-level windows
//                        and the open popup menu
//   widget NAME          the shown widget of that object name (the active window's first)
//   cells NAME ROWS      a view's first ROWS rows of display texts
//   cell NAME ROW COL    where that cell's middle is on the screen
//   grab PATH            the whole screen as a PNG file
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace {

QJsonObject rect(const QWidget *w)
{
    const QPoint g = w->mapToGlobal(QPoint(0, 0));
    return QJsonObject{{"x", g.x()}, {"y", g.y()}, {"w", w->width()}, {"h", w->height()}};
}

QJsonArray items(const QComboBox *c)
{
    QJsonArray a;
    for (int i = 0; i < c->count(); ++i)
        a.append(c->itemText(i));
    return a;
}

QString textOf(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *d = qobject_cast<const QDateTimeEdit *>(w))
        return d->text();
    const QVariant text = w->property("text");
    return text.canConvert<QString>() ? text.toString() : QString();
}

QJsonObject describe(const QWidget *w)
{
    QJsonObject o{{"name", w->objectName()},
                  {"class", QString::fromLatin1(w->metaObject()->className())},
                  {"text", textOf(w)},
                  {"enabled", w->isEnabled()},
                  {"visible", w->isVisible()},
                  {"focus", w->hasFocus()},
                  {"window", w->window()->objectName()},
                  {"rect", rect(w)}};
    if (auto *e = qobject_cast<const QLineEdit *>(w)) {
        o.insert("readOnly", e->isReadOnly());
        o.insert("selectedText", e->selectedText());
    }
    if (auto *c = qobject_cast<const QComboBox *>(w)) {
        o.insert("items", items(c));
        o.insert("index", c->currentIndex());
    }
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        o.insert("checked", b->isChecked());
    if (auto *t = qobject_cast<const QTabBar *>(w)) {
        o.insert("index", t->currentIndex());
        QJsonArray tabs;
        for (int i = 0; i < t->count(); ++i)
            tabs.append(QJsonObject{{"text", t->tabText(i)},
                                    {"rect", QJsonObject{{"x", t->mapToGlobal(t->tabRect(i).center()).x()},
                                                         {"y", t->mapToGlobal(t->tabRect(i).center()).y()}}}});
        o.insert("tabs", tabs);
    }
    if (auto *v = qobject_cast<const QAbstractItemView *>(w)) {
        const QAbstractItemModel *m = v->model();
        o.insert("rows", m ? m->rowCount() : 0);
        o.insert("columns", m ? m->columnCount() : 0);
        o.insert("currentRow", v->currentIndex().row());
        QJsonArray headers;
        for (int c = 0; m && c < m->columnCount(); ++c)
            headers.append(m->headerData(c, Qt::Horizontal).toString());
        o.insert("headers", headers);
        // Where a hand clicks a column's title: the middle of its section on the screen.
        if (auto *t = qobject_cast<const QTableView *>(w)) {
            const QHeaderView *h = t->horizontalHeader();
            QJsonArray titles;
            for (int c = 0; m && c < m->columnCount(); ++c) {
                const QPoint at =
                    h->mapToGlobal(QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() - 6));
                titles.append(QJsonObject{{"x", at.x()}, {"y", at.y()}, {"hidden", h->isSectionHidden(c)}});
            }
            o.insert("titles", titles);
        }
    }
    // A picture control tells whether it holds a picture through its "empty" property.
    const QVariant empty = w->property("empty");
    if (empty.isValid())
        o.insert("empty", empty.toBool());
    return o;
}

QList<QWidget *> shownWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            out.append(w);
    }
    return out;
}

QWidget *findShown(const QString &name)
{
    QList<QWidget *> order;
    if (QWidget *a = QApplication::activeModalWidget())
        order.append(a);
    if (QWidget *a = QApplication::activeWindow())
        order.append(a);
    order += shownWindows();
    for (QWidget *top : order) {
        if (top->objectName() == name)
            return top;
        for (QWidget *w : top->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
    }
    return nullptr;
}

QJsonObject state()
{
    QJsonObject o;
    if (QWidget *a = QApplication::activeWindow())
        o.insert("active", describe(a));
    if (QWidget *m = QApplication::activeModalWidget())
        o.insert("modal", describe(m));
    if (QWidget *f = QApplication::focusWidget())
        o.insert("focus", describe(f));
    QJsonArray windows;
    for (QWidget *w : shownWindows()) {
        QJsonObject d = describe(w);
        d.insert("title", w->windowTitle());
        windows.append(d);
    }
    o.insert("windows", windows);
    if (QWidget *popup = QApplication::activePopupWidget())
        o.insert("popupWidget", QString::fromLatin1(popup->metaObject()->className()));
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        QJsonArray texts;
        for (QAction *a : menu->actions()) {
            if (a->isVisible() && !a->isSeparator())
                texts.append(QJsonObject{{"name", a->objectName()}, {"text", a->text()}, {"enabled", a->isEnabled()}});
        }
        o.insert("popup", QJsonObject{{"name", menu->objectName()}, {"items", texts}, {"rect", rect(menu)}});
    }
    return o;
}

QJsonObject cells(const QString &name, int rows)
{
    auto *v = qobject_cast<QAbstractItemView *>(findShown(name));
    if (!v || !v->model())
        return QJsonObject{{"error", QStringLiteral("no view ") + name}};
    const QAbstractItemModel *m = v->model();
    QJsonArray out;
    for (int r = 0; r < std::min(rows, m->rowCount()); ++r) {
        QJsonArray row;
        for (int c = 0; c < m->columnCount(); ++c)
            row.append(m->index(r, c).data(Qt::DisplayRole).toString());
        out.append(row);
    }
    QJsonObject o = describe(v);
    o.insert("cells", out);
    return o;
}

QJsonObject answer(const QString &line)
{
    const QString verb = line.section(u' ', 0, 0);
    const QString rest = line.section(u' ', 1);
    if (verb == QLatin1String("state"))
        return state();
    if (verb == QLatin1String("widget")) {
        QWidget *w = findShown(rest);
        return w ? describe(w) : QJsonObject{{"error", QStringLiteral("no widget ") + rest}};
    }
    if (verb == QLatin1String("cell")) {
        // cell VIEW ROW COLUMN: the middle of that cell on the screen.
        auto *v = qobject_cast<QAbstractItemView *>(findShown(rest.section(u' ', 0, 0)));
        if (!v || !v->model())
            return QJsonObject{{"error", QStringLiteral("no view ") + rest}};
        const QModelIndex index = v->model()->index(rest.section(u' ', 1, 1).toInt(), rest.section(u' ', 2, 2).toInt());
        const QPoint at = v->viewport()->mapToGlobal(v->visualRect(index).center());
        return QJsonObject{{"x", at.x()}, {"y", at.y()}};
    }
    if (verb == QLatin1String("cells"))
        return cells(rest.section(u' ', 0, 0), rest.section(u' ', 1).toInt());
    if (verb == QLatin1String("grab")) {
        QScreen *screen = QGuiApplication::primaryScreen();
        const bool ok = screen && screen->grabWindow(0).save(rest, "PNG");
        return QJsonObject{{"saved", ok}};
    }
    return QJsonObject{{"error", QStringLiteral("unknown request ") + verb}};
}

void serve()
{
    const QString path = qEnvironmentVariable("KERVO_PROBE_SOCKET");
    if (path.isEmpty())
        return;
    auto *server = new QLocalServer(qApp);
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        qWarning("kervo-probe: cannot listen on %s", qPrintable(path));
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *s = server->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
                while (s->canReadLine()) {
                    const QString line = QString::fromUtf8(s->readLine()).trimmed();
                    s->write(QJsonDocument(answer(line)).toJson(QJsonDocument::Compact) + '\n');
                    s->flush();
                }
            });
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(serve)
