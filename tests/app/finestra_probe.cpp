// The program as a user starts it, run as a child process by test_posizione_x11 under a real
// X server and window manager: once the main window is on screen with its frame it prints
// where the frame and the inner corner are, closes the window like a user and prints the
// main window's position file.

#include "app/programma.h"
#include "base/ui/entry_point.h"
#include "base/ui/traduzione_qt.h"
#include "platform/text_file.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    base::ui::impostaLocaleSistemaItaliano();
    base::ui::GuardedApplication application(argc, argv);
    app::installaServizi();

    QElapsedTimer tempo;
    tempo.start();
    QElapsedTimer esposta;
    int stabile = 0;
    QRect ultimoTelaio;
    QRect ultimoInterno;
    QTimer controllo;
    controllo.setInterval(50);
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        if (tempo.elapsed() > 30000) {
            std::puts("scaduto");
            std::fflush(stdout);
            std::_Exit(2);
        }
        // The about box of the first activation, and any question, is closed as a user would.
        if (QWidget* modale = QApplication::activeModalWidget()) {
            modale->close();
            stabile = 0;
            return;
        }
        QWidget* f = shell::ui::statoUiFinestre().principale;
        if (!f || !f->isVisible() || !f->windowHandle() || !f->windowHandle()->isExposed()) {
            stabile = 0;
            esposta.invalidate();
            return;
        }
        if (!esposta.isValid())
            esposta.start();
        // Still for a moment: the window manager and the program are done placing it.
        const QRect t = f->frameGeometry();
        const QRect g = f->geometry();
        if (t != ultimoTelaio || g != ultimoInterno) {
            ultimoTelaio = t;
            ultimoInterno = g;
            stabile = 0;
            return;
        }
        // The frame is known once the window manager's caption stands above the window: on a
        // loaded machine the frame read while the decoration was still being set up ran from
        // the window's own corner (its caption missing), which no later start repeats.
        const bool telaioNoto = t.top() < g.top() && t.contains(g);
        if (++stabile < 10 || (!telaioNoto && esposta.elapsed() < 8000))
            return;
        // A frame the window system never told: this start says nothing about the caption.
        std::printf("%s %d %d interno %d %d\n", telaioNoto ? "telaio" : "senzatelaio", t.x(), t.y(),
                    g.x(), g.y());
        std::fflush(stdout);
        controllo.stop();
        f->close();
    });
    controllo.start();
    const int esito = app::EseguiProgramma();

    QStringList righe;
    static_cast<void>(platform::readTextLines(shell::NomeFilePosForm(u"Form1"_s), righe));
    std::printf("file %s\n", righe.join(u' ').toUtf8().constData());
    return esito;
}
