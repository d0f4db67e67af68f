#pragma once

// The program started on the walk data, with movements of the active account written into its
// month files of the working year, for the analysis windows' main paths.

#include "base/date.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "support/print_qstring.h"
#include "support/programma_dati_prova.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

namespace analisitest {

class ProgrammaAnalisi : public testsupport::ProgrammaDatiProva {
protected:
    struct Movimento {
        int giorno;
        double importo;
        QString annotazione;
        QString codice;
    };

    /// The month file of the active account in a year (its working year for 0), as the sheet
    /// writes it.
    void movimenti(int mese, std::initializer_list<Movimento> lista, int annoFile = 0)
    {
        const int anno = annoFile != 0 ? annoFile : cashbook::statoContoAttivo().AnnoAttivo;
        QByteArray b;
        int progressivo = 1;
        for (const Movimento& m : lista)
            b += cashbook::formatMovement(base::ChiaveData(m.giorno, mese, anno), m.importo,
                                          m.annotazione, m.codice, progressivo++);
        QFile file(cashbook::NomeFileMese(mese, anno));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
        ASSERT_EQ(file.write(b), b.size());
    }

    /// The names of the window's controls that carry a hint, sorted.
    static QStringList conSuggerimento(const QWidget& finestra)
    {
        QStringList nomi;
        for (const QWidget* w : finestra.findChildren<QWidget*>())
            if (!w->toolTip().isEmpty())
                nomi << w->objectName();
        nomi.sort();
        return nomi;
    }
};

}  // namespace analisitest
