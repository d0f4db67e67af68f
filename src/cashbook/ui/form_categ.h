#pragma once
// "Personalizza Categorie": the editor of one category list.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace cashbook::ui {

/// Opens the editor of list 0..6 after the access and archive checks; the lists are
/// reloaded first and saved at OK.
void ApriCategorie(int lista);

class TFormCateg : public QDialog {
    Q_OBJECT
public:
    explicit TFormCateg(int lista, QWidget* parent = nullptr);

    QTableWidget* griglia() const { return m_griglia; }

    void BitBtn1Click();  // OK
    void BitBtn2Click();  // "Stampa"
    void Button_IncClick();
    void BitBtn4_CodClick();
    /// The categories file is there but was not read: OK asks before replacing it.
    void segnaNonLetto(bool nonLetto) { m_nonLetto = nonLetto; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void riempi();
    void larghezzeColonne();

    int m_lista;
    QLineEdit* m_nome = nullptr;
    QTableWidget* m_griglia = nullptr;
    bool m_nonLetto = false;
};

}  // namespace cashbook::ui
