// The start-up chain to a shown main window: the main window's creation (guard, start-up
// initialisation, settings files, lock table, working date), the other start-up forms, the
// showing (geometry, selector filled from "Conti.Dat", month commands) and the login, on a
// data folder of 99 accounts. Offscreen; run by hand: ./build/bench/bench_avvio

#include "app/programma.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "platform/cp1252.h"
#include "platform/text_file.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/istanza.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form1.h"
#include "shell/ui/form_messaggio.h"
#include "shell/utenti.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// These point at objects owned by main and are valid only while main runs.
QTemporaryDir* cartella = nullptr;
QString eseguibile;
base::RecordingPresenter* registratore = nullptr;

// Every unit's state as at process start.
void azzeraStato()
{
    // The single instance is released first, so the next window creation can take it again.
    shell::rilasciaIstanzaUnica();
    base::cartelle() = {};
    base::impostazioni() = {};
    base::statoAvvio() = {};
    // Set after the reset, which would otherwise clear it.
    base::statoAvvio().executablePath = eseguibile;
    base::statoMultiutente() = {};
    base::statoDate() = {};
    base::ultima() = {};
    base::statoCondivise() = {};
    base::statoPercorsiCondivisi() = {};
    base::statoLogIO() = {};
    shell::statoProgramma() = {};
    shell::statoUtenti() = {};
    shell::statoAccessi() = {};
    shell::statoFinestre() = {};
    cashbook::statoContoAttivo() = {};
}

// The installation of a program that already ran: standard tree, settings files, the
// installation marker and an account list of 99 accounts.
void preparaDati()
{
    const QString base = cartella->path() + u"/base/"_s;
    // Set before the folder and settings functions below are called.
    qputenv("VVO_BASE", base.toUtf8());
    // A one-line file is written at the executable path, so the path exists as a file.
    eseguibile = cartella->path() + u"/prog/primanota"_s;
    QDir().mkpath(QFileInfo(eseguibile).absolutePath());
    static_cast<void>(platform::writeTextLines(eseguibile, {u"x"_s}));
    QDir().mkpath(base + u"Dati/Sys"_s);
    QDir().mkpath(base + u"Altri/Tmp"_s);
    QDir().mkpath(base + u"Dati/Archivi"_s);

    QByteArray conti;
    for (int n = 1; n <= 99; ++n) {
        // Odd numbers get "CS" and even ones "BS", padded to three digits: 2 gives "BS002", 99
        // gives "CS099".
        const QString codice =
            (n % 2 ? u"CS"_s : u"BS"_s) + QString::number(n).rightJustified(3, u'0');
        const QString descrizione = u"Conto di prova numero "_s + QString::number(n);
        // Two CRLF lines per account, code then description, encoded as CP1252.
        conti +=
            platform::encodeCp1252(codice) + "\r\n" + platform::encodeCp1252(descrizione) + "\r\n";
    }
    QFile f(base + u"Dati/Archivi/Conti.Dat"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write(conti);
    f.close();
    for (const QString& nome : {u"CodCassa.cmv"_s, u"CodBanca.cmv"_s})
        static_cast<void>(
            platform::writeTextLines(base + u"Dati/Archivi/"_s + nome, {u"E0001"_s, u"Incasso"_s}));

    azzeraStato();
    base::ImpostaCartelleProgramma();
    base::ImpostaDefaultSistema();
    base::ImpostaDefaultUltima();
    base::ImpostaDefaultMulti();
    base::ultima().MostraVersioneAvvioOk = false;
    // The description written above for account 1, so the remembered active account is in the
    // list.
    base::ultima().DesContoAttivo = u"Conto di prova numero 1"_s;
    static_cast<void>(base::ScriviUltima());
    static_cast<void>(base::ScriviSys());
    static_cast<void>(base::ScriviMulti());
    // The installation marker, written after the settings files.
    static_cast<void>(platform::writeTextLines(base::PercorsoDInstall(), {u"T:01/01/2024"_s}));
}

void BM_AvvioFinestraPrincipale(benchmark::State& state)
{
    // Keeps the selector count from the last iteration for the counter.
    int voci = 0;
    for (auto _ : state) {
        azzeraStato();
        app::FormAvvio forms = app::creaFormAvvio();
        forms.Form1->show();
        // Events are pumped until the start completes; the visibility test also ends the wait if
        // the window closes before completing.
        while (!forms.Form1->avvioCompletato() && forms.Form1->isVisible())
            QApplication::processEvents();
        // The selector named ComboBox1 is looked up, not checked for null; its count is the number
        // of accounts it listed.
        voci = forms.Form1->findChild<QComboBox*>(u"ComboBox1"_s)->count();

        // Closing, releasing the forms and delivering their pending events are left out of the
        // timing but must finish before the next iteration resets the state.
        state.PauseTiming();
        forms.Form1->close();
        forms = {};
        shell::ui::ChiudiAttesa();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["conti"] = voci;
    // Any entry the presenter recorded means the start showed a question or message, so the run is
    // marked failed.
    if (!registratore->entries.empty())
        state.SkipWithError("the start asked or reported something");
}
BENCHMARK(BM_AvvioFinestraPrincipale)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since the platform plugin is chosen at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    app::installaServizi();
    base::RecordingPresenter presenter;
    registratore = &presenter;
    base::setPresenter(&presenter);
    // A fixed today keeps the working date independent of the clock.
    base::statoDate().oggiFisso = QDate(2024, 1, 15);
    preparaDati();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The presenter is cleared before the local presenter is destroyed at return.
    base::setPresenter(nullptr);
    app::liberaFormDellaCorsa();
    return 0;
}
