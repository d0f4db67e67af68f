#pragma once

// The program started as a user starts it, on the walk data dati_prova writes, for the main
// paths of the windows: each window is reached from a command of the main window and answered,
// level by level, as it opens.

#include "app/programma_avviato.h"
#include "base/date.h"
#include "support/scrivi_dati_prova.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace testsupport {

class ProgrammaDatiProva : public apptest::ProgrammaAvviato {
protected:
    void SetUp() override
    {
        ProgrammaAvviato::SetUp();
        const testsupport::DatiProva dati = testsupport::scriviDatiProva(m_base);
        ASSERT_TRUE(dati.ok) << dati.errore.toStdString();
        anno = dati.anno;
        // The walk data's documents are of its working year: the program works in it too.
        base::statoDate().oggiFisso = QDate(anno, 1, 15);
        ASSERT_NO_FATAL_FAILURE(avvia());
    }

    /// Runs azione on the first modal window named nome (its object name, or its class for
    /// Qt's own dialogs) once it is shown; it runs inside that window's own loop, so it can
    /// open the next level.
    void quandoAperta(const QString& nome, std::function<void(QWidget&)> azione)
    {
        m_previste << nome;
        auto* attesa = new QTimer(qApp);
        QObject::connect(attesa, &QTimer::timeout, [this, attesa, nome, azione] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !chiamata(w, nome))
                return;
            attesa->stop();
            attesa->deleteLater();
            azione(*w);
            m_previste.removeOne(nome);
        });
        attesa->start(5);
    }

    /// Closes the window as Esc does, or as its caption's close button does when Esc is taken.
    static void chiudi(QWidget& w)
    {
        QTest::keyClick(&w, Qt::Key_Escape);
        if (w.isVisible())
            w.close();
    }

    /// Triggers the main window's command; a modal window no step waits for (the letters
    /// window after its search) is closed with Esc and its title kept in altre.
    void comando(const QString& nome)
    {
        QAction* voce = forms.Form1->voce(nome);
        ASSERT_TRUE(voce && voce->isEnabled()) << nome.toStdString();
        QTimer estranee;
        QObject::connect(&estranee, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || std::any_of(m_previste.cbegin(), m_previste.cend(),
                                  [w](const QString& n) { return chiamata(w, n); }))
                return;
            altre << w->windowTitle();
            chiudi(*w);
        });
        estranee.start(20);
        voce->trigger();
        estranee.stop();
        EXPECT_TRUE(m_previste.isEmpty()) << m_previste.join(u' ').toStdString() << " never ran";
        m_previste.clear();
    }

    QStringList altre;

    int anno = 0;  ///< the walk data's working year

    /// The row of the grid whose cells hold testo, or -1.
    static int rigaCon(QTableWidget* t, const QString& testo)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->item(r, c) && t->item(r, c)->text().contains(testo))
                    return r;
        return -1;
    }

private:
    static bool chiamata(const QWidget* w, const QString& nome)
    {
        return w->objectName() == nome || w->inherits(nome.toLatin1().constData());
    }

    QStringList m_previste;
};

}  // namespace testsupport
