#pragma once

// "Registrazioni su più conti della Prima Nota": one operation on up to five accounts.

#include "cashbook/registrazioni_multiple.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace base::ui {
class CasellaIntero;
}

namespace cashbook::ui {

class TFormRegMultipla : public QDialog {
    Q_OBJECT
public:
    explicit TFormRegMultipla(QWidget* parent = nullptr);

    /// Account combos, type, template and dates, as the window opens.
    void PreparaRegMultipla();
    /// The form's values, and back.
    DatiRegMultipla dati() const;
    void mostra(const DatiRegMultipla& d);
    void CaricaRecordRegMultipla(const QString& record);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    struct Riga {
        QCheckBox* spunta = nullptr;
        QLineEdit* importo = nullptr;
        QComboBox* conto = nullptr;
        QLineEdit* codice = nullptr;
        QLabel* descrizione = nullptr;
        QPushButton* scelta = nullptr;
        QPushButton* etichetta = nullptr;  // the clickable label before the amount
        QDateEdit* data = nullptr;         // D and E
        QPushButton* etichettaData = nullptr;
        QCheckBox* pagamento = nullptr;
    };

    void costruisciRiga(int i, QWidget* gruppo, QGridLayout* griglia, int riga);
    void ImpostaTipoRegMultipla();
    void AggiornaVisibilitaRegMultipla();
    void AggiornaDescrizioneRiga(int i);
    void RadioGroup1Click();
    void spuntaCambiata();
    void importoLasciato(int i);
    /// The number in e reformatted by codice, blank for zero; false when it is not a number:
    /// the text stays and "dati numerici errati" is shown, once each time the field is left.
    bool numeroLasciato(QLineEdit* e, int codice);
    /// The VAT rate left: reformatted, the amounts recalculated from it.
    void percIvaLasciata();
    void codiceLasciato(int i);
    void scegliCodice(int i);
    /// A line's code description, shown whole (its label grows) with the tooltip.
    void mostraDescrizione(int i, const QString& descrizione);
    void etichettaCliccata(int i);
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void Button_IncClick();
    void Button_InzClick();
    void Button_AzzClick();
    void Button_calcClick();
    void applica(void (*routine)(DatiRegMultipla&));

    QStringList m_voci;
    int m_tipo = TipoDocumenti;
    QButtonGroup* m_tipi = nullptr;
    QCheckBox* m_iniz = nullptr;
    QDateEdit* m_data = nullptr;
    QLineEdit* m_tipoOperazione = nullptr;
    QLineEdit* m_riferimento = nullptr;
    QCheckBox* m_soloRif = nullptr;
    QLineEdit* m_percIva = nullptr;
    QGroupBox* m_parte = nullptr;
    QGroupBox* m_contro = nullptr;
    QLabel* m_importoA = nullptr;  // LabelA1i
    std::array<Riga, NumeroRigheReg> m_righe;
    QCheckBox* m_aggiornaElenco = nullptr;
    QCheckBox* m_successione = nullptr;
    base::ui::CasellaIntero* m_anno = nullptr;
};

/// Entry routine: the access check, the window, the active account restored afterwards.
void ApriRegistrazioniMultiple();

}  // namespace cashbook::ui
