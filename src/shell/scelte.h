#pragma once

// The fixed lists and packed values of the small choosers: options, alignment, paragraphs.

#include <QString>
#include <QStringList>

namespace shell {

/// A fixed list of the option chooser: kind 1 to 6.
struct ElencoOpzioni {
    QString titolo;
    QStringList voci;
    int scarto = 1;  // value of item i = i + scarto
    int colonne = 1;
    bool etichettaRiempimento = false;  // the fill-character note of the date formats
    double fattoreAltezza = 1.0;
};

/// The list of a kind; an unknown kind gives an empty list.
ElencoOpzioni ElencoOpzioniTipo(int tipo);
/// The item preselected for a value: value - offset, kept inside the list.
int IndiceOpzione(const ElencoOpzioni& elenco, int valore);

/// The alignment chooser's controls.
struct SceltaAllineamento {
    bool stampaNome = false;  // "Stampare ache il nome del campo"
    int allineamento = 0;
    int spaziatura = 0;  // "Spaziare parola"
};

QStringList vociAllineamento(bool conSpaziatura);
QStringList vociSpaziatura();
SceltaAllineamento ScomponiAllineamento(int valore, bool conSpaziatura);
int ComponiAllineamento(const SceltaAllineamento& scelta, bool conSpaziatura);

/// The paragraph attributes the paragraph dialog edits.
struct AttributiParagrafo {
    int rientroSinistro = 0;
    int rientroDestro = 0;
    int rientroIniziale = 0;
    int allineamento = 0;  // 0 left, 1 right, 2 centre
    int spazioPrima = 0;
    int spazioDopo = 0;
    int interlinea = 0;
    bool interlineaMinima = false;  // "at least" the line spacing; else single spacing
};

}  // namespace shell
