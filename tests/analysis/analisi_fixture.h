/*
 * Gives the analysis tests a small cash book on top of CassaTest: four accounts,
 * code-and-description lists for Cassa and Banca, and Cassa made active with March 2024 as its
 * month. Tests then describe movements as lists of Mov and write them either as an ordinary
 * account's month file or as a single-sheet account's file.
 */
#pragma once

// A cash book with a cash account, a bank account, a single-sheet account and a hidden one.

#include "base/date.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/file_mese.h"
#include "support/print_qstring.h"

#include <QByteArray>
#include <QString>

#include <ostream>

namespace analisitest {

struct Mov {
    int giorno;
    int mese;
    int anno;
    double importo;
    const char16_t* codice;
    const char16_t* annotazione = u"";
};

class AnalisiTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // Four accounts as code-then-description pairs; the tests name them by description (Cassa,
        // Banca, Unica) or by number ("01", "02", 3).
        writeConti({QStringLiteral("CS001"), QStringLiteral("Cassa"), QStringLiteral("BS002"),
                    QStringLiteral("Banca"), QStringLiteral("SS003"), QStringLiteral("Unica"),
                    QStringLiteral("CN004"), QStringLiteral("Nascosto")});
        // Each code line is followed by its description line, every line ending in CRLF.
        writeBytes(conti(QStringLiteral("CodCassa.cmv")),
                   "E0011\r\nIncassi [negozio]\r\nE0012\r\nVendite\r\nU0001\r\nSpese\r\n"
                   "U0002\r\nAffitto\r\nX0001\r\nVarie\r\n");
        writeBytes(conti(QStringLiteral("CodBanca.cmv")),
                   "E0011\r\nIncassi banca\r\nU0009\r\nCommissioni\r\n");
        cashbook::ImpostaContoAttivo(QStringLiteral("CS001"), QStringLiteral("Cassa"));
        cashbook::statoContoAttivo().MeseAttivo = 3;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
    }

    static QByteArray movimenti(std::initializer_list<Mov> lista)
    {
        QByteArray b;
        // Movements get progressive numbers 1, 2, 3 in list order, so a list of three movements is
        // numbered 1 to 3.
        int progressivo = 1;
        for (const Mov& m : lista)
            b += cashbook::formatMovement(base::ChiaveData(m.giorno, m.mese, m.anno), m.importo,
                                          QString::fromUtf16(m.annotazione),
                                          QString::fromUtf16(m.codice), progressivo++);
        return b;
    }

    /// The month file of an ordinary account.
    void mese(const QString& conto, int mese, int anno, std::initializer_list<Mov> lista)
    {
        // The account is given by number, as "01"; the month and year pick which file of that
        // account is written.
        writeBytes(
            cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, conto, false, mese, anno),
            movimenti(lista));
    }

    void schedaUnica(int conto, std::initializer_list<Mov> lista)
    {
        writeBytes(cashbook::NomeFileSchedaUnica(conto), movimenti(lista));
    }
};

}  // namespace analisitest
