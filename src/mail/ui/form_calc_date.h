#pragma once

// The date calculator window: a month calendar, sums of dates and distances between them.

#include "mail/calcola_date.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace shell::ui {
class ContrattoFinestra;
class GruppoRadio;
}  // namespace shell::ui

namespace mail::ui {

/// The date calculator's unit state.
struct StatoCalcolaDate {
    QString OggiTesto;
    QString DataIniziale;
    QString UltimaDataCalendario;
    bool CalendarioAttivoOk = false;
    bool DataRiportataOk = false;
    bool ClicSecondaDataOk = false;
};

StatoCalcolaDate& statoCalcolaDate();

class TFormCalcDate : public QDialog {
    Q_OBJECT
public:
    TFormCalcDate(const QString& data, bool riporta, bool sceltaData, QWidget* parent = nullptr);
    ~TFormCalcDate() override;

    /// The information panel's date (date-pick mode) or the result box's text.
    QString dataScelta() const;
    QString risultato() const;
    /// Keeps the unit and quick-count choices in the last-use state.
    void conclusione();

    void Calcola();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void impostaEtichette(bool sceltaCambiata);
    void riempiDaPrimaData();
    void riempiDaSpinner();
    void riempi(int mese, int anno, bool daData);
    void aggiornaInformazioni(const QString& testo);
    void clicCella(int riga, int colonna);
    void lasciaPrima();
    void lasciaSeconda();
    /// The box's text as a date; a text that is no date is reported and the box gets back
    /// letta, the last date it held.
    bool normalizzaCasella(QLineEdit* casella, QString& letta);
    SceltaCalcolo scelta() const;
    UnitaDate unita() const;

    shell::ui::ContrattoFinestra* m_contratto;
    QTableWidget* m_griglia;
    QSpinBox* m_mese;
    QSpinBox* m_anno;
    QLabel* m_nomeMese;
    QLabel* m_nomeAnno;
    QLabel* m_dataInfo;
    QLabel* m_settimana;
    QLabel* m_giornoAnno;
    QWidget* m_informazioni;
    QLineEdit* m_prima;
    QLineEdit* m_seconda;
    QLineEdit* m_risultato;
    QLabel* m_etichettaSeconda;
    QLabel* m_etichettaRisultato;
    shell::ui::GruppoRadio* m_calcolo;
    shell::ui::GruppoRadio* m_unita;
    shell::ui::GruppoRadio* m_rapidi;
    QPushButton* m_calcolaRiporta;
    QPushButton* m_calcola;
    bool m_sceltaData;
    QString m_primaLetta;
    QString m_secondaLetta;
};

/// result starts as data; it changes only when the user hands a result back.
void ApriCalcolaDate(const QString& data, bool riporta, bool sceltaData, QString& risultato);

}  // namespace mail::ui
