#pragma once

// A new installation on the data folder dati_prova writes (the program's own first start, then
// archives and documents), with the services the program installs, and the printing dialog
// opened on it as the program opens it.

#include "archive/installa.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/installa.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "cashbook/installa.h"
#include "docprint/installa.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/installa.h"
#include "docstore/installa.h"
#include "docstore/stato_documenti.h"
#include "mail/installa.h"
#include "platform/state_reset.h"
#include "report/installa.h"
#include "report/scelta_file.h"
#include "shell/installa.h"
#include "support/scrivi_dati_prova.h"
#include "support/test_env.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace fixturenuova {

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

inline QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool popplerPresente()
{
    return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty();
}

class NuovaInstallazioneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        m_base = m_dir.path() + u"/base"_s;
        const testsupport::DatiProva dati = testsupport::scriviDatiProva(m_base);
        ASSERT_TRUE(dati.ok) << dati.errore.toStdString();
        avvia();
    }

    /// The program's start on the folder, as it installs its services; a test that ends the
    /// run with platform::resetAllState() starts the program again so.
    void avvia()
    {
        qputenv("VVO_BASE", m_base.toUtf8());
        base::setPresenter(&m_rec);
        base::statoAvvio().executablePath = m_base + u"/primanota"_s;
        base::statoAvvio().startingData = testsupport::sourceRoot() + u"/data"_s;
        base::installa();
        shell::installa();
        report::installa();
        cashbook::installa();
        archive::installa();
        mail::installa();
        docstore::installa();
        docprint::installa();
        docprint::ui::installa();
        base::InizializzaAvvio();
        ASSERT_FALSE(base::statoAvvio().ChiusuraForzataOk)
            << m_rec.texts().join(u" | "_s).toStdString();
        base::serviziAvvio().loadArchives(true);
        // "Solo avviso": a file made is reported, not opened.
        base::impostazioni().DopoCreazionePdf = 2;
        base::statoRoutineVarie().MailConfermaAutoOk = true;
        report::serviziFile().dialogoFile = [this](const report::RichiestaFile& r) {
            m_richieste << r.nome;
            return m_risposte.isEmpty() ? QString() : m_risposte.takeFirst();
        };
        report::serviziFile().apriUrl = [](const QUrl&) { return true; };
        m_rec.clear();
    }

    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
        qunsetenv("VVO_BASE");
    }

    /// The dialog as the program opens it on document n of the type.
    std::unique_ptr<TFormFattSt> dialogo(int tipo, int modo, int n = 1)
    {
        ContestoStampa c;
        c.tipo = tipo;
        c.posizione = n;
        c.modo = modo;
        docstore::stato().TipoDocCorrente = tipo;
        ImpostaServiziStampa(c);
        return std::make_unique<TFormFattSt>(std::move(c));
    }

    static void mostraPagina(QWidget& f, const QString& nome)
    {
        auto* pagine = f.findChild<QTabWidget*>();
        QWidget* pagina = f.findChild<QWidget*>(nome);
        ASSERT_TRUE(pagine && pagina) << nome.toStdString();
        pagine->setCurrentWidget(pagina);
    }

    QString messaggi() const { return m_rec.texts().join(u" | "_s); }

    QTemporaryDir m_dir;
    QString m_base;
    base::RecordingPresenter m_rec;
    QStringList m_richieste;
    QStringList m_risposte;
};

}  // namespace fixturenuova
