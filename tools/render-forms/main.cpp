// render-forms: renders forms to PNG files on the offscreen platform, so their look can be
// checked without a display.
#include "FormCatalogue.h"
#include "SampleData.h"

#include "ui/GridSuite.h"
#include "ui/TranslationDispatcher.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStyleFactory>

#include <cstdio>

// Returns 0 after listing the names or drawing at least one form, and 1 when the folder, the
// database, a form or a file fails or when no form matched the given names.
int main(int argc, char *argv[])
{
    // Qt reads this variable when the QApplication is constructed, so it must be set before that.
    // A value already given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed style keeps the pictures from following the desktop the tool runs on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    kui::initializeGridSuite();
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Desenha os formulários em arquivos PNG."));
    cli.addHelpOption();
    const QCommandLineOption outOpt({QStringLiteral("o"), QStringLiteral("out")}, QStringLiteral("Pasta dos arquivos."),
                                    QStringLiteral("pasta"), QStringLiteral("forms"));
    const QCommandLineOption listOpt(QStringLiteral("list"), QStringLiteral("Lista os formulários."));
    const QCommandLineOption zoomOpt(QStringLiteral("zoom"),
                                     QStringLiteral("Amplia a imagem (pixels repetidos), para inspeção."),
                                     QStringLiteral("fator"), QStringLiteral("1"));
    const QCommandLineOption languageOpt(QStringLiteral("language"),
                                         QStringLiteral("Idioma dos formulários: 1 português, 2 espanhol, 3 inglês."),
                                         QStringLiteral("idioma"), QStringLiteral("1"));
    cli.addOptions({outOpt, listOpt, zoomOpt, languageOpt});
    cli.addPositionalArgument(QStringLiteral("nomes"), QStringLiteral("Formulários a desenhar (todos, sem nomes)."));
    // Ends the program by itself on --help or on an unknown option.
    cli.process(app);

    // Handled before the folder and the sample database are created, so listing leaves nothing on
    // disk.
    if (cli.isSet(listOpt)) {
        for (const FormEntry &e : formCatalogue())
            std::printf("%s\n", qPrintable(e.name));
        return 0;
    }
    const QStringList wanted = cli.positionalArguments();
    const QDir out(cli.value(outOpt));
    // Creates missing parent folders too, and also succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "render-forms: não foi possível criar %s\n", qPrintable(out.path()));
        return 1;
    }
    // Set before any form is built, so that every form is created with the language already
    // chosen.
    kui::TranslationDispatcher::instance().setActiveLanguage(cli.value(languageOpt).toInt());
    try {
        // Built inside the try so that a failure here is reported as well. All builders share this
        // one instance, and each form is destroyed at the end of its pass, before the data.
        SampleData data;
        int rendered = 0;
        for (const FormEntry &e : formCatalogue()) {
            // Names must match exactly, including case; with no names given every form is drawn.
            if (!wanted.isEmpty() && !wanted.contains(e.name))
                continue;
            std::unique_ptr<QWidget> form = e.build(data);
            form->show();
            // Lets the pending show, layout and paint events run before the picture is taken.
            QApplication::processEvents();
            const QString file = out.filePath(e.name + QStringLiteral(".png"));
            QImage image = form->grab().toImage();
            // Text that is not a number converts to 0, and the lower bound turns that into 1, no
            // enlargement. With 3, an image of 525 by 347 becomes 1575 by 1041, and the fast
            // transformation repeats pixels instead of blending them.
            const int zoom = std::max(1, cli.value(zoomOpt).toInt());
            if (zoom > 1)
                image = image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // The format follows from the .png suffix. A failed write stops the run, and the files
            // already written stay.
            if (!image.save(file)) {
                std::fprintf(stderr, "render-forms: falha ao gravar %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s\n", qPrintable(file));
            ++rendered;
        }
        return rendered > 0 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "render-forms: %s\n", e.what());
        return 1;
    }
}
