// The data-aware navigator: first, prior, next, last, insert, delete, edit, post, cancel and
// refresh buttons that act on the data source's dataset and are enabled by its state and
// position. Deleting asks first (Confirmar_Borrado) unless the owner says otherwise.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QToolButton;
class tEnlaceDatos;
class tFuenteDatos;

enum tBotonNavegador { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int NUM_BOTONES_NAVEGADOR = 10;

class tDBNavigator : public QWidget {
    Q_OBJECT
   public:
    explicit tDBNavigator(QWidget* Padre = nullptr);
    void SetDataSource(tFuenteDatos* Fuente);
    // Which buttons are shown (the design's VisibleButtons).
    void SetVisibleButtons(std::initializer_list<tBotonNavegador> Botones);
    QToolButton* Boton(tBotonNavegador B) const { return m_botones[size_t(B)]; }
    // Runs a button's action, as a click does (nothing when the button is disabled).
    void BtnClick(tBotonNavegador B);
    // Asked before a delete; True lets it go. Default: a Yes/No box "Delete record?".
    std::function<bool()> Confirmar_Borrado;

   private:
    void Actualizar();
    tEnlaceDatos* m_enlace;
    std::array<QToolButton*, NUM_BOTONES_NAVEGADOR> m_botones{};
};
