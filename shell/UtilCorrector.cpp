// The program's shared spell checker and its settings.
#include "shell/UtilCorrector.h"

#include "platform/spell/CorrectorOrtografico.h"
#include "platform/spell/DialogoOrtografia.h"
#include "platform/spell/ResaltadorOrtografia.h"
#include "base/CarpetaPrograma.h"
#include "base/TevoSoft.h"
#include "base/UtilFicheros.h"

#include <QSettings>
#include <QTextEdit>
#include <memory>

// Keeps one spell checker and one copy of its settings for the whole process. Configuring fills
// both once; the functions that activate, switch or run checking then work from that shared pair,
// and do without a checker when there is none. Liberar_Corrector empties both, after which the
// next configuration starts afresh.
QString Dir_Spell_Usuario() { return Dir_Spell_Usuario(Carpeta_Ejecutable(), Carpeta_Programa()); }

namespace {
std::unique_ptr<tCorrectorOrtografico> g_corrector;
tConfigCorrector g_config;

const QString kGrupo = QStringLiteral("SpellCheck");
// QSettings takes the part before the slash as the group, so this is LiveSpelling under
// [SpellCheck] in the INI file.
const QString kRevisar = QStringLiteral("SpellCheck/LiveSpelling");

// A repeated folder keeps its first, higher-priority place, since the list is in search order.
void Anadir_Carpeta(QStringList& Lista, const QString& Carpeta) {
    if (!Carpeta.isEmpty() && !Lista.contains(Carpeta)) Lista << Carpeta;
}
}  // namespace

tConfigCorrector Config_Corrector_Defecto() {
    tConfigCorrector c;
    c.Spell_Usuario = Dir_Spell_Usuario();
    Anadir_Carpeta(c.Carpetas, c.Spell_Usuario);
    Anadir_Carpeta(c.Carpetas, Dir_Spell(false));
    Anadir_Carpeta(c.Carpetas, Dir_Spell(true));
    // The system's Hunspell folders hold the English dictionary the program relies on.
    for (const QString& s : Carpetas_Diccionarios(c.Spell_Usuario, Carpeta_Ejecutable())) Anadir_Carpeta(c.Carpetas, s);
    c.Fichero_Config = Componer_Ruta(c.Spell_Usuario, QStringLiteral("Spell.cfg"));
    c.Fichero_Aprendizaje = Componer_Ruta(c.Spell_Usuario, QStringLiteral("Learning.adl"));
    return c;
}

tCorrectorOrtografico* Configurar_Corrector(int Ayuda_Corrector, int Ayuda_Opciones) {
    // Once a checker exists, new help numbers are ignored and the default folders are not worked
    // out again.
    if (g_corrector) return g_corrector.get();
    tConfigCorrector c = Config_Corrector_Defecto();
    c.Ayuda_Corrector = Ayuda_Corrector;
    c.Ayuda_Opciones = Ayuda_Opciones;
    return Configurar_Corrector(c);
}

tCorrectorOrtografico* Configurar_Corrector(const tConfigCorrector& Config) {
    if (g_corrector) return g_corrector.get();
    g_config = Config;
    if (!g_config.Fichero_Config.isEmpty() && QFile::exists(g_config.Fichero_Config)) {
        QSettings s(g_config.Fichero_Config, QSettings::IniFormat);
        // The stored choice wins over the one in Config, which remains the default when the key is
        // absent. No other setting is read from the file.
        g_config.Revisar_Al_Escribir = s.value(kRevisar, g_config.Revisar_Al_Escribir).toBool();
    }
    g_corrector = std::make_unique<tCorrectorOrtografico>(g_config.Carpetas, g_config.Spell_Usuario,
                                                          g_config.Diccionario_Principal);
    return g_corrector.get();
}

// The pointer is borrowed: it stays owned here and becomes invalid after Liberar_Corrector.
tCorrectorOrtografico* Corrector_Compartido() { return g_corrector.get(); }
const tConfigCorrector& Config_Corrector() { return g_config; }

void Liberar_Corrector() {
    g_corrector.reset();
    g_config = tConfigCorrector();
}

void Activar_Corrector_Control(QTextEdit* Control) {
    // The switch is consulted only here, at activation.
    if (!g_corrector || !Control || !g_config.Revisar_Al_Escribir) return;
    Activar_Corrector_Control(Control, g_corrector.get());
}

void Usar_Revision_Al_Escribir(bool Activar) {
    // Memory is updated first, so the choice holds for later activations even when there is no
    // settings file to write.
    g_config.Revisar_Al_Escribir = Activar;
    if (g_config.Fichero_Config.isEmpty()) return;
    QSettings s(g_config.Fichero_Config, QSettings::IniFormat);
    s.setValue(kRevisar, Activar);
    s.sync();
}

int Revisar_Ortografia(QTextEdit* Control, QWidget* Padre) {
    // Read-only text is left out because the dialog's corrections would change it.
    if (!g_corrector || !Control || Control->isReadOnly()) return 0;
    return tDialogoOrtografia::Revisar(g_corrector.get(), Control, Padre);
}
