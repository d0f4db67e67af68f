#pragma once

// Page "Anticipo Fatture" of the document printing dialog: the instalments of the invoice,
// shown, computed or typed, and copied into a due-date register.

#include "docprint/anticipo_fatture.h"
#include "docstore/documento.h"
#include "docstore/scadenzari.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace docprint::ui {

class PaginaAnticipo : public QWidget {
    Q_OBJECT
public:
    explicit PaginaAnticipo(QWidget* parent = nullptr);

    /// The payment-term code chosen from its table, from the current one; false: none.
    std::function<bool(QString& codice)> scegliCodice;
    /// Opens register codice ("0001") in its editor, which is named after descrizione.
    std::function<void(const QString& codice, const QString& descrizione)> visualizza;

    /// The registers, by description, and the index kept from the last run.
    void impostaRegistri(const std::vector<docstore::CodS>& registri, int indice);
    [[nodiscard]] int indiceRegistro() const;
    /// The invoice the page works on: header, customer name, number text (TestoNumFattura)
    /// and the label the instalments take (TestoNumDoc).
    void impostaDocumento(const docstore::Rec_TestFatt2v& testata, const QString& cliente,
                          const QString& numero, const QString& etichetta);
    [[nodiscard]] std::vector<RataAnticipo> rate() const;

    void MostraAnticipoFatture();
    void RateDaDocumento();
    void CalcolaRate();
    void ScegliCodiceScadenze();
    void RiportaScadenze();
    void VisualizzaScadenzario();
    /// Code and description of the chosen register; false with "Scadenzario non definito".
    bool ScadenzarioSelezionato(QString& codice, QString& descrizione) const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void riempi(const std::vector<RataAnticipo>& rate);
    void uscitaCella(int riga, int colonna);
    void aggiornaCalcola();
    void larghezzeColonne();

    std::vector<docstore::CodS> m_registri;
    docstore::Rec_TestFatt2v m_testata;
    QString m_cliente;
    QString m_numero;
    QString m_etichetta;
    QComboBox* m_registro = nullptr;
    QLineEdit* m_codice = nullptr;
    QToolButton* m_sceltaCodice = nullptr;
    QRadioButton* m_automatico = nullptr;
    QRadioButton* m_manuale = nullptr;
    QPushButton* m_calcola = nullptr;
    QLabel* m_label6 = nullptr;
    QLabel* m_label7 = nullptr;
    QLabel* m_label8 = nullptr;
    QTableWidget* m_griglia = nullptr;
    QPushButton* m_riporta = nullptr;
    QPushButton* m_visualizza = nullptr;
};

}  // namespace docprint::ui
