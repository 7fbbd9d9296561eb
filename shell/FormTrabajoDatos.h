// What the windows that rewrite the data files share (backup, restore, compaction and repair):
// the progress bar and the button row under the work, the busy time during which the window
// can be neither closed nor cancelled, and the closing and reopening of the databases around
// the work.
#pragma once

#include "shell/FormBase.h"

#include <functional>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class tModulosCerrados;

class tFormTrabajoDatos : public tFormBaseDialogo {
    Q_OBJECT
   public:
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    bool Ocupado() const { return fOcupado; }

   protected:
    explicit tFormTrabajoDatos(QWidget* Padre);

    // Adds to Raiz the progress bar (0 to 100) and, right-aligned, Accion and "&Cancelar"
    // (BtnCancelar, which rejects); Accion_Defecto: Accion is the default button, else Cancelar.
    void Crear_Pie(QVBoxLayout* Raiz, QPushButton* Accion, bool Accion_Defecto);
    // The path row: Buscar and a double click on Edit run Examinar; each change of Edit's text
    // runs Cambio.
    void Conectar_Ruta(QLineEdit* Edit, QPushButton* Buscar, std::function<void()> Examinar,
                       std::function<void()> Cambio);
    // From here until Terminar_Trabajo the buttons are disabled and the window stays open.
    void Empezar_Trabajo(QPushButton* Accion);
    void Terminar_Trabajo() { fOcupado = false; }

    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* Objeto, QEvent* e) override;

   private:
    bool fOcupado = false;
    QLineEdit* m_edExaminar = nullptr;
    std::function<void()> m_examinar;
};

// Closes every module window and the databases before the data files are touched, and reopens
// the databases afterwards (when they were open), also when the work fails, and then the module
// windows that were open.
class tDatosCerrados {
   public:
    tDatosCerrados();
    ~tDatosCerrados();
    tDatosCerrados(const tDatosCerrados&) = delete;
    tDatosCerrados& operator=(const tDatosCerrados&) = delete;
    // Runs once the databases are open again, before the module windows come back.
    std::function<void()> Al_Reabrir;

   private:
    bool m_abiertas = false;
    std::unique_ptr<tModulosCerrados> m_modulos;
};
