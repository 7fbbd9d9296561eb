// Drives the modal document editor from a test.
#include "EditorPrueba.h"

#include "base/ConfigDocRtf.h"
#include "base/Configuracion.h"
#include "documents/EditorRtf.h"

#include <QTest>
#include <QTimer>

void Editor_Prueba_Por_Defecto() {
    Valores_Defecto_Config_DocRtf(Opciones.ConfigDocRtf);
    // Both hooks are static, so they stay replaced for later editors too.
    TFormEditarDocRtf::Abrir_Pdf = [](const QString&) {};
    TFormEditarDocRtf::Papel_Impresora = [] {
        return std::optional<QPageLayout>(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    };
}

// Only queues the step and returns, so it is called before the code that opens the editor, whose
// event loop then fires the timer.
void Con_Editor(std::function<void(TFormEditarDocRtf*)> Paso) {
    QTimer::singleShot(0, [Paso] {
        TFormEditarDocRtf* e = TFormEditarDocRtf::Instancia();
        QVERIFY(e);
        QVERIFY(QTest::qWaitForWindowExposed(e));
        e->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e));
        // The first paint's recovery offer has had its turn.
        QTest::qWait(50);
        Paso(e);
        // The step may have closed the editor, so e is compared with the current instance before
        // it is used.
        if (TFormEditarDocRtf::Instancia() == e && e->isVisible()) {
            e->Marcar_Guardado();
            e->done(QDialog::Rejected);
        }
    });
}
