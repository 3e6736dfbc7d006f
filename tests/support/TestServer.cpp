/*
 * Reads the test server's conninfo from the environment and turns its keywords into the engine's
 * own connection parameters.
 */
#include "TestServer.h"

#include <utility>

#include <libpq-fe.h>

QString testServer()
{
    return qEnvironmentVariable("KERVO_TEST_PG");
}

bool testServerRequired()
{
    return qEnvironmentVariable("KERVO_TEST_PG_REQUIRED") == QLatin1String("1");
}

QString testServerOption(const char *keyword)
{
    // A conninfo that does not parse gives a null list: the loop is skipped, the free accepts null
    // and the value stays empty.
    PQconninfoOption *options = PQconninfoParse(testServer().toUtf8().constData(), nullptr);
    QString value;
    for (PQconninfoOption *o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, keyword) == 0 && o->val && *o->val)
            value = QString::fromUtf8(o->val);
    PQconninfoFree(options);
    return value;
}

QStringList testServerParams(const QString &database)
{
    QString host = testServerOption("host");
    if (host.isEmpty())
        host = testServerOption("hostaddr");
    QStringList params{QStringLiteral("DRIVER=POSTGRES"),
                       QStringLiteral("SERVER NAME=") + (host.isEmpty() ? QStringLiteral("localhost") : host)};
    // Passed on just when the conninfo gives them: port=5433 becomes "PORT=5433", and without a
    // port there is no such entry.
    for (const auto &[keyword, name] : {std::pair{"port", "PORT"}, std::pair{"sslmode", "SSL MODE"}}) {
        const QString value = testServerOption(keyword);
        if (!value.isEmpty())
            params << QString::fromLatin1(name) + u'=' + value;
    }
    return params << QStringLiteral("DATABASE NAME=") + database;
}
