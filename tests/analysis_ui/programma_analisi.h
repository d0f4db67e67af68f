#pragma once

// The program started on the walk data, with movements of the active account written into its
// month files of the working year, for the analysis windows' main paths.

#include "base/date.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "support/programma_dati_prova.h"

#include <QFile>
#include <QString>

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

    /// The month file of the active account in its year, as the sheet writes it.
    void movimenti(int mese, std::initializer_list<Movimento> lista)
    {
        const int anno = cashbook::statoContoAttivo().AnnoAttivo;
        QByteArray b;
        int progressivo = 1;
        for (const Movimento& m : lista)
            b += cashbook::formatMovement(base::ChiaveData(m.giorno, mese, anno), m.importo,
                                          m.annotazione, m.codice, progressivo++);
        QFile file(cashbook::NomeFileMese(mese, anno));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
        ASSERT_EQ(file.write(b), b.size());
    }
};

}  // namespace analisitest
