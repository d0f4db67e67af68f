#pragma once

// Widget-free rules of the report dialogs' controls: periods, heights, series names, printouts.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace report {

/// A date period, both ends included.
struct Periodo {
    QDate da;
    QDate a;
    friend bool operator==(const Periodo&, const Periodo&) = default;
};

/// The period of ImpostaPeriodoDate: kind 1 the working day, 2 its month, 3 its year;
/// nothing for other kinds.
std::optional<Periodo> PeriodoDate(int tipo);

/// The period of the period list's item indice (ImpostaPeriodoDaCombo): 1-12 a month,
/// 13-16 a quarter, 17 the year, 18-22 one day around the working date, 23 the year up to
/// the working date, 24 the previous working year. Items 1-17 use anno, or the year of da
/// when anno is below 1. Nothing for indice 0 or above 24.
std::optional<Periodo> PeriodoDaCombo(int indice, int anno, const QDate& da);

/// A window height for h, as the table and configuration dialogs set it: the present
/// height when h equals it; else h, reduced when the window would reach past the screen's
/// bottom, and kept within minimo .. altezzaSchermo - riduzione.
int AltezzaFormLimitata(int h, int attuale, int alto, int altezzaSchermo, int minimo,
                        int riduzione);

/// The group's caption followed by " > " and each item longer than 3 characters.
QString TestoRadioGroup(const QString& titolo, const QStringList& voci);

/// The first item whose trimmed upper-case text contains the trimmed upper-case text;
/// empty when none.
QString CercaVoceCombo(const QStringList& voci, const QString& testo);

/// "A" + n for n 1..11, "A" otherwise.
QString LetteraSerie(int n);
/// The names of the numbering series 0..maxSerie: the configured name, or
/// "Bollettario " + the series letter when it is blank.
QStringList NomiBollettari(const QStringList& configurati, int maxSerie);

struct FormaBollettari {
    int altezza = 0;
    int colonne = 1;
};
/// The numbering-series group's height and columns for maxSerie + 1 items in a group of
/// the given height (already resolved from 0 or less to the group's own).
FormaBollettari DimensioniBollettari(int maxSerie, int altezza, bool adatta);

/// The file the tree printout is composed in: "memo.tmp" in CartellaTmp.
QString FileMemoAlbero();
/// Three empty lines, the title and two empty lines, then every line with a tab in front.
QStringList TestoAlberoDaStampare(const QStringList& righe, const QString& titolo);

/// The picture rectangle of StampaFileImmagine on a page: 9/210 of the width left and
/// right, 12/297 of the height top and bottom.
struct Margini {
    int sinistra = 0;
    int alto = 0;
    int larghezza = 0;
    int altezza = 0;
};
Margini RettangoloImmagine(int larghezzaPagina, int altezzaPagina);

/// The bitmap size of StampaAlberoImmagine for a tree of that size.
struct Dimensioni {
    int larghezza = 0;
    int altezza = 0;
};
Dimensioni DimensioniAlberoImmagine(int larghezzaAlbero, int altezzaAlbero, bool orizzontale);

}  // namespace report
