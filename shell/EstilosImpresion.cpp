// The program's page styles and their settings file.
#include "shell/EstilosImpresion.h"

#include "platform/report/RenderizadorBandas.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {
// Keeps the list of page styles with the index of the current one, turns a style into report
// measures, and stores the set in an INI file. The set starts as designed, and Usar_Fichero must
// name a file before Cargar or Guardar can do anything. Poner_Actual and Modificar raise
// m_modificado only on a real change; a successful Cargar or Guardar lowers it. Cargar reads the
// same keys that Guardar writes, so the two must change together.
constexpr int MAX_ESTILOS = 64;
// A margin beyond 10 cm is no page style but a damaged value.
constexpr int MAX_MARGEN = 100000;

// The file holds Qt's text key ("A4"), not the enum number; Papel_De_Clave is the way back.
QString Clave_Papel(QPageSize::PageSizeId Papel) { return QPageSize::key(Papel); }

// Tries the key of each Qt paper in turn, matching case. Custom is passed over because it stands
// for no fixed size. Papel is left alone when nothing matches.
bool Papel_De_Clave(const QString& Clave, QPageSize::PageSizeId& Papel) {
    for (int i = 0; i <= int(QPageSize::LastPageSize); ++i) {
        const auto id = QPageSize::PageSizeId(i);
        if (id != QPageSize::Custom && QPageSize::key(id) == Clave) {
            Papel = id;
            return true;
        }
    }
    return false;
}

// A missing key reads as an empty text, which toInt refuses, so it counts as damaged just like a
// value outside 0 to MAX_MARGEN. Valor changes only on success.
bool Leer_Margen(const QSettings& S, const char* Clave, int& Valor) {
    bool ok = false;
    const int v = S.value(QLatin1String(Clave)).toString().toInt(&ok);
    if (!ok || v < 0 || v > MAX_MARGEN) return false;
    Valor = v;
    return true;
}
}  // namespace

tPaginaEstilo Pagina_Informe(const tEstiloImpresion& Estilo) {
    const QSizeF mm = QPageSize(Estilo.Papel).size(QPageSize::Millimeter);
    // Margins are kept in thousandths of a millimetre, pages in tenths.
    const auto decimas = [](int Milesimas) { return (Milesimas + 50) / 100; };
    tPaginaEstilo p;
    // The sides are sorted by length so that the orientation alone decides which is the width: A4,
    // 210 x 297 mm, is 2100 x 2970 upright and 2970 x 2100 in landscape.
    const int corto = qRound(qMin(mm.width(), mm.height()) * 10), largo = qRound(qMax(mm.width(), mm.height()) * 10);
    const bool apaisado = Estilo.Orientacion == QPageLayout::Landscape;
    p.Ancho = apaisado ? largo : corto;
    p.Alto = apaisado ? corto : largo;
    p.Izquierdo = decimas(Estilo.Izquierdo);
    p.Superior = decimas(Estilo.Superior);
    p.Derecho = decimas(Estilo.Derecho);
    p.Inferior = decimas(Estilo.Inferior);
    p.Cabecera = decimas(Estilo.Cabecera);
    p.Pie = decimas(Estilo.Pie);
    return p;
}

// Modificar drops a style that compares equal, so a new field must be compared here too, or a
// change to it alone would be lost.
bool tEstiloImpresion::operator==(const tEstiloImpresion& O) const {
    return Nombre == O.Nombre && Papel == O.Papel && Orientacion == O.Orientacion && Izquierdo == O.Izquierdo &&
           Superior == O.Superior && Derecho == O.Derecho && Inferior == O.Inferior && Cabecera == O.Cabecera &&
           Pie == O.Pie;
}

tEstilosImpresion::tEstilosImpresion() : m_estilos(Estilos_Defecto()) {}

std::vector<tEstiloImpresion> tEstilosImpresion::Estilos_Defecto() {
    // The design's captions; Traducir_Nombres turns them into English at creation.
    const std::pair<QPageSize::PageSizeId, const char*> papeles[] = {
        {QPageSize::A4, "A4"}, {QPageSize::A5, "A5"}, {QPageSize::A3, "A3"}, {QPageSize::Letter, "Carta"}};
    std::vector<tEstiloImpresion> r;
    // Portrait comes first for each paper, which puts A4 portrait at index 0, where m_actual
    // starts.
    for (const auto& [papel, nombre] : papeles) {
        for (const auto orientacion : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            tEstiloImpresion e;
            e.Papel = papel;
            e.Orientacion = orientacion;
            e.Nombre = QLatin1String(nombre) + (orientacion == QPageLayout::Portrait ? QLatin1String(" Vertical")
                                                                                      : QLatin1String(" Apaisado"));
            r.push_back(e);
        }
    }
    return r;
}

void tEstilosImpresion::Poner_Actual(int Indice) {
    // The range check keeps m_actual valid for Estilo_Actual, whose at() throws on a bad index.
    // Choosing the current style again does not mark the set for saving.
    if (Indice < 0 || Indice >= int(m_estilos.size()) || Indice == m_actual) return;
    m_actual = Indice;
    m_modificado = true;
}

void tEstilosImpresion::Modificar(int Indice, const tEstiloImpresion& Estilo) {
    if (Indice < 0 || Indice >= int(m_estilos.size()) || m_estilos[size_t(Indice)] == Estilo) return;
    m_estilos[size_t(Indice)] = Estilo;
    m_modificado = true;
}

bool tEstilosImpresion::Cargar() {
    if (m_fichero.isEmpty() || !QFileInfo(m_fichero).isFile()) return false;
    QSettings s(m_fichero, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    // Everything is checked before anything is taken: a half-read set is worse than the design's.
    bool ok = false;
    const int numero = s.value(QStringLiteral("Estilos/Numero")).toString().toInt(&ok);
    if (!ok || numero < 1 || numero > MAX_ESTILOS) return false;
    const int actual = s.value(QStringLiteral("Estilos/Actual")).toString().toInt(&ok);
    // The index must fall inside the count just read: with 8 styles, 0 to 7.
    if (!ok || actual < 0 || actual >= numero) return false;
    std::vector<tEstiloImpresion> leidos;
    for (int i = 0; i < numero; ++i) {
        s.beginGroup(QStringLiteral("Estilo%1").arg(i));
        tEstiloImpresion e;
        e.Nombre = s.value(QStringLiteral("Nombre")).toString().trimmed();
        const QString orientacion = s.value(QStringLiteral("Orientacion")).toString();
        const bool valido =
            !e.Nombre.isEmpty() && Papel_De_Clave(s.value(QStringLiteral("Papel")).toString(), e.Papel) &&
            (orientacion == QLatin1String("Portrait") || orientacion == QLatin1String("Landscape")) &&
            Leer_Margen(s, "Izquierdo", e.Izquierdo) && Leer_Margen(s, "Superior", e.Superior) &&
            Leer_Margen(s, "Derecho", e.Derecho) && Leer_Margen(s, "Inferior", e.Inferior) &&
            Leer_Margen(s, "Cabecera", e.Cabecera) && Leer_Margen(s, "Pie", e.Pie);
        // Groups nest, so each is closed before the next opens; otherwise the second style would
        // be looked up under "Estilo0/Estilo1".
        s.endGroup();
        if (!valido) return false;
        e.Orientacion = orientacion == QLatin1String("Portrait") ? QPageLayout::Portrait : QPageLayout::Landscape;
        leidos.push_back(e);
    }
    // Reached only when every style was valid; the list and its index are replaced together, so
    // they always match.
    m_estilos = std::move(leidos);
    m_actual = actual;
    m_modificado = false;
    return true;
}

bool tEstilosImpresion::Guardar() {
    if (m_fichero.isEmpty()) return false;
    QSettings s(m_fichero, QSettings::IniFormat);
    // Removes whatever the file held before, so no "EstiloN" group of a longer set is left behind.
    s.clear();
    s.setValue(QStringLiteral("Estilos/Numero"), int(m_estilos.size()));
    s.setValue(QStringLiteral("Estilos/Actual"), m_actual);
    for (size_t i = 0; i < m_estilos.size(); ++i) {
        const tEstiloImpresion& e = m_estilos[i];
        s.beginGroup(QStringLiteral("Estilo%1").arg(i));
        s.setValue(QStringLiteral("Nombre"), e.Nombre);
        s.setValue(QStringLiteral("Papel"), Clave_Papel(e.Papel));
        s.setValue(QStringLiteral("Orientacion"),
                   e.Orientacion == QPageLayout::Portrait ? QStringLiteral("Portrait") : QStringLiteral("Landscape"));
        s.setValue(QStringLiteral("Izquierdo"), e.Izquierdo);
        s.setValue(QStringLiteral("Superior"), e.Superior);
        s.setValue(QStringLiteral("Derecho"), e.Derecho);
        s.setValue(QStringLiteral("Inferior"), e.Inferior);
        s.setValue(QStringLiteral("Cabecera"), e.Cabecera);
        s.setValue(QStringLiteral("Pie"), e.Pie);
        s.endGroup();
    }
    // QSettings writes the file through a temporary one renamed into place.
    s.sync();
    // On failure m_modificado keeps its value, so a changed set still counts as unsaved.
    if (s.status() != QSettings::NoError) return false;
    m_modificado = false;
    return true;
}

// Replaces the words wherever they stand in a name: "Carta Vertical" becomes "Letter Portrait".
// Names already in English do not change, so calling it again does no harm, and m_modificado is
// not touched.
void tEstilosImpresion::Traducir_Nombres() {
    static const std::pair<QRegularExpression, QString> cambios[] = {
        {QRegularExpression(QStringLiteral("vertical"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Portrait")},
        {QRegularExpression(QStringLiteral("apaisado"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Landscape")},
        {QRegularExpression(QStringLiteral("carta"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Letter")},
    };
    for (tEstiloImpresion& e : m_estilos)
        for (const auto& [patron, texto] : cambios) e.Nombre.replace(patron, texto);
}
