// The movie look-up driven as a user would, against a loopback server speaking the movie
// database's protocol with recorded answers (plain HTTP, and TLS with a throwaway certificate):
// the matches, the details with their credits and certifications, the cover, every failure by
// its cause, the address's encoding and the key's keeping. After all cases, no message and no
// log line holds the API key.
#include "base/ClaveApiPeliculas.h"
#include "base/ClavesPrograma.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/TablaIdioma.h"
#include "catalogues/movies/AccesoIMDB.h"
#include "catalogues/movies/AccesoIMDBWeb.h"
#include "data/ClienteTmdb.h"
#include "data/RespuestaTmdb.h"
#include "platform/web/NavegadorWeb.h"
#include "shell/Fabricante.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ServidorHttpPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QUrlQuery>
#include <QtTest>
#include <memory>

namespace {
const QString kClave = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kWeb = QStringLiteral("https://web.example.org");

QByteArray Fixture(const char* Nombre) {
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/../fixtures/tmdb/") + QLatin1String(Nombre));
    if (!f.open(QIODevice::ReadOnly)) qFatal("fixture %s missing", Nombre);
    return f.readAll();
}

QByteArray Json(const QJsonObject& O) { return QJsonDocument(O).toJson(QJsonDocument::Compact); }

QByteArray Busqueda3() {
    return Json({{"page", 1},
                 {"results", QJsonArray{QJsonObject{{"id", 348}, {"title", "Alien"}, {"release_date", "1979-05-25"}},
                                        QJsonObject{{"id", 679}, {"title", "Aliens"}, {"release_date", "1986-07-18"}},
                                        QJsonObject{{"id", 999}, {"title", "Alien: Untitled"}, {"release_date", ""}}}}});
}

// A movie's details; Extra members replace the defaults.
QByteArray Detalles(const QString& Titulo, const QJsonObject& Extra = {}) {
    QJsonObject o{{"id", 348},
                  {"title", Titulo},
                  {"original_title", Titulo},
                  {"release_date", "1979-05-25"},
                  {"runtime", 117},
                  {"vote_average", 8.148},
                  {"overview", "A crew meets a creature."},
                  {"poster_path", "/poster.jpg"},
                  {"genres", QJsonArray{QJsonObject{{"name", "Horror"}}, QJsonObject{{"name", " Science Fiction "}}}},
                  {"production_countries", QJsonArray{QJsonObject{{"name", "United Kingdom"}}}},
                  {"production_companies", QJsonArray{QJsonObject{{"name", "Brandywine"}}}},
                  {"credits", QJsonObject{{"cast", QJsonArray{QJsonObject{{"name", "Sigourney Weaver"}, {"character", "Ripley"}}}},
                                          {"crew", QJsonArray{QJsonObject{{"name", "Ridley Scott"}, {"job", "Director"}}}}}},
                  {"release_dates", QJsonObject{{"results", QJsonArray{QJsonObject{
                                                                {"iso_3166_1", "US"},
                                                                {"release_dates", QJsonArray{QJsonObject{{"certification", "R"}}}}}}}}}};
    for (auto it = Extra.begin(); it != Extra.end(); ++it) o.insert(it.key(), it.value());
    return Json(o);
}

QJsonObject Creditos(int Actores, const QJsonArray& Equipo = {}) {
    QJsonArray a;
    for (int i = 1; i <= Actores; ++i)
        a.append(QJsonObject{{"name", QStringLiteral("Actor %1").arg(i)}, {"character", i % 2 ? QStringLiteral("Role %1").arg(i) : QString()}});
    return {{"cast", a}, {"crew", Equipo}};
}

QString Reparto(int n) {
    QStringList l;
    for (int i = 1; i <= n; ++i) l << (i % 2 ? QStringLiteral("Actor %1 (Role %1)").arg(i) : QStringLiteral("Actor %1").arg(i));
    return l.join(QStringLiteral(", "));
}

QJsonObject Fechas(const QJsonArray& Paises) { return {{"results", Paises}}; }
QJsonObject Pais(const char* Codigo, const char* Cert) {
    return {{"iso_3166_1", Codigo}, {"release_dates", QJsonArray{QJsonObject{{"certification", Cert}}}}};
}

using tRespuesta = tServidorHttpPrueba::tRespuesta;

struct tCaso {
    QString Titulo = QStringLiteral("Alien");
    QString Clave = kClave;
    QString Web_Registro;
    tRespuesta Busqueda{200, Busqueda3()};
    QMap<QString, tRespuesta> Peliculas{{"348", {200, Detalles("Alien")}}, {"679", {200, Detalles("Aliens")}}};
    tRespuesta Caratula{200, Fixture("cover-40x60.jpg"), {{"Content-Type", "image/jpeg"}}};
    int Tls = 0;  // 0 plain, 1 untrusted certificate, 2 trusted by the test
    bool Corto = false;  // short time-outs
    // Expected.
    QString Aviso;  // part of the one message shown, or none
    QStringList Lineas{"01: Alien (1979)", "02: Aliens (1986)", "03: Alien: Untitled (????)"};
    int Fila = 0;
    QMap<QString, QString> Etiquetas{{"LblTitulo", "Alien"}};
    bool Caratula_Vista = true;
    bool Aceptar = true;
};
}  // namespace
Q_DECLARE_METATYPE(tCaso)

class tst_AccesoIMDB : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_carpeta;
    QStringList m_mensajes;  // every message of the run, checked for the key at the end
    QString m_capturas;

    void Apuntar(const QString& Base, const QString& Web = kWeb) {
        QSettings ini(Fichero_Fabricante(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Peliculas"));
        ini.setValue(QStringLiteral("Api"), Base);
        ini.setValue(QStringLiteral("Web"), Web);
        ini.setValue(QStringLiteral("Imagenes"), QString(Base + QLatin1Char('/')));
        ini.sync();
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_capturas = qEnvironmentVariable("TEVO_CAPTURAS_IMDB");
        const QString tabla = qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat");
        if (QFile::exists(tabla)) Abrir_Tabla_Idioma(tabla);
        m_carpeta = Nueva_Carpeta_Programa_Prueba();
        Control_Excepciones().Registrar = true;
    }
    void cleanupTestCase() {
        // The key never reached a message nor the error log.
        QVERIFY(!m_mensajes.isEmpty());
        for (const QString& m : m_mensajes) QVERIFY2(!m.contains(kClave), qPrintable(m));
        QFile log(Fichero_Errores());
        if (log.open(QIODevice::ReadOnly)) QVERIFY(!log.readAll().contains(kClave.toLatin1()));
        Cerrar_Tabla_Idioma();
    }

    void consulta_data() {
        QTest::addColumn<tCaso>("caso");
        tCaso c;
        QTest::newRow("three matches, first loaded") << c;
        {
            tCaso x;
            x.Web_Registro = QStringLiteral("http://WEB.example.org/movie/679");
            x.Fila = 1;
            x.Etiquetas = {{"LblTitulo", "Aliens"}, {"LblAnio", "1979"}, {"LblGenero", "Horror, Science Fiction"},
                           {"LblDuracion", "117"}, {"LblClasificacion", "R"}, {"LblReparto", "Sigourney Weaver (Ripley)"},
                           {"LblTamanoImagen", QLocale().toString(0.4, 'f', 1) + " Kbytes"}};
            QTest::newRow("record's page selects the second") << x;
        }
        {
            tCaso x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"credits", Creditos(40)}})};
            x.Etiquetas = {{"LblReparto", Reparto(16)}};
            QTest::newRow("40 cast entries: 16 shown") << x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"credits", Creditos(5)}})};
            x.Etiquetas = {{"LblReparto", Reparto(5)}};
            QTest::newRow("5 cast entries") << x;
        }
        {
            tCaso x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"credits", Creditos(0, {QJsonObject{{"name", "Ridley Scott"}, {"job", "Director"}},
                                                                                  QJsonObject{{"name", "Other One"}, {"job", "DIRECTOR"}},
                                                                                  QJsonObject{{"name", "Cook"}, {"job", "Caterer"}},
                                                                                  QJsonObject{{"name", "Jerry Goldsmith"}, {"job", "Original Music Composer"}}})}})};
            x.Etiquetas = {{"LblDirector", "Ridley Scott, Other One"}, {"LblMusica", "Jerry Goldsmith"}, {"LblProductor", ""}};
            QTest::newRow("two directors, unknown job ignored") << x;
        }
        {
            tCaso x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"release_dates", Fechas({Pais("GB", "15"), Pais("us", "R")})}})};
            x.Etiquetas = {{"LblClasificacion", "R"}};
            QTest::newRow("us and another country") << x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"release_dates", Fechas({Pais("GB", "15")})}})};
            x.Etiquetas = {{"LblClasificacion", ""}};
            QTest::newRow("no United States certification") << x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"release_dates", QJsonValue()},
                                                          {"releases", QJsonObject{{"countries", QJsonArray{QJsonObject{{"iso_3166_1", "US"}, {"certification", "PG-13"}}}}}}})};
            x.Etiquetas = {{"LblClasificacion", "PG-13"}};
            QTest::newRow("older releases form") << x;
        }
        {
            tCaso x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"overview", "First paragraph &amp; more.\r\n\r\nSecond paragraph."}})};
            x.Etiquetas = {{"LblSinopsis", "First paragraph & more., Second paragraph"}};
            QTest::newRow("two-paragraph overview") << x;
        }
        {
            tCaso x;
            x.Caratula = {200, Fixture("cover-20x30.gif"), {{"Content-Type", "image/gif"}}};
            QTest::newRow("GIF cover") << x;
            x.Caratula = {200, "<html><body>Not found</body></html>", {{"Content-Type", "text/html"}}};
            x.Caratula_Vista = false;
            x.Etiquetas = {{"LblTitulo", "Alien"}, {"LblTamanoImagen", ""}};
            QTest::newRow("cover that is HTML") << x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"poster_path", "/../../etc/passwd"}})};
            QTest::newRow("poster path with ..") << x;
        }
        const auto fallo = [](const char* Aviso, tRespuesta Busqueda) {
            tCaso x;
            x.Busqueda = std::move(Busqueda);
            x.Aviso = QLatin1String(Aviso);
            x.Lineas = {};
            x.Etiquetas = {{"LblTitulo", ""}};
            x.Caratula_Vista = false;
            x.Aceptar = false;
            return x;
        };
        {
            tCaso x = fallo("has not answered in time", {});
            x.Busqueda.Nunca = true;
            x.Corto = true;
            QTest::newRow("answer stalls") << x;
        }
        QTest::newRow("500") << fallo("answered with the error 500", {500, "{}"});
        QTest::newRow("401") << fallo("refused the API key", {401, R"({"status_code":7})"});
        QTest::newRow("429") << fallo("try again in 7 seconds", {429, "{}", {{"Retry-After", "7"}}});
        QTest::newRow("malformed JSON") << fallo("could not be read", {200, R"({"results": [)"});
        QTest::newRow("JSON array root") << fallo("could not be read", {200, "[1,2,3]"});
        QTest::newRow("valid answer without results") << fallo("No matching movie has been found", {200, R"({"results":[]})"});
        QTest::newRow("20 MB answer") << fallo("too large", {200, QByteArray(20 * 1024 * 1024, ' ')});
        QTest::newRow("redirect to another host")
            << fallo("another address", {302, "", {{"Location", "https://elsewhere.example.net/3/search/movie"}}});
        {
            tCaso x = fallo("Enter your API key of the movie database in the options", {});
            x.Clave.clear();
            QTest::newRow("no API key") << x;
        }
        {
            tCaso x = fallo("certificate of the movie database could not be verified", {200, Busqueda3()});
            x.Tls = 1;
            QTest::newRow("TLS certificate not trusted") << x;
            tCaso y;
            y.Tls = 2;
            QTest::newRow("TLS certificate trusted by the test") << y;
        }
        {
            tCaso x;
            x.Peliculas["348"] = {200, Detalles("Alien", {{"title", 12}, {"release_date", QJsonObject()}, {"genres", "Horror"},
                                                          {"runtime", "abc"}, {"vote_average", "high"}, {"credits", QJsonArray{1}},
                                                          {"original_title", 1e20}, {"overview", -1e300},
                                                          {"poster_path", QJsonValue()}})};
            x.Etiquetas = {{"LblTitulo", "12"}, {"LblAnio", "????"}, {"LblGenero", ""}, {"LblDuracion", ""},
                           {"LblPuntuacion", ""}, {"LblReparto", ""}};
            x.Caratula_Vista = false;
            QTest::newRow("members of the wrong type") << x;
        }
        {
            tCaso x;
            x.Peliculas["348"] = {404, R"({"status_code":34})"};
            x.Aviso = QStringLiteral("has not found the movie");
            x.Etiquetas = {{"LblTitulo", ""}};
            x.Caratula_Vista = false;
            x.Aceptar = false;
            QTest::newRow("details 404: Accept stays off") << x;
        }
    }
    void consulta() {
        QFETCH(tCaso, caso);
        QSslCertificate cert;
        QSslKey clave;
        if (caso.Tls) {
            cert = QSslCertificate(Fixture("loopback-throwaway.crt"), QSsl::Pem);
            clave = QSslKey(Fixture("loopback-throwaway.key"), QSsl::Rsa, QSsl::Pem);
            QVERIFY(!cert.isNull() && !clave.isNull());
        }
        tServidorHttpPrueba servidor(cert, clave);
        servidor.Responder = [&caso](const QString& Objetivo) -> tRespuesta {
            const QString ruta = Objetivo.section(QLatin1Char('?'), 0, 0);
            if (ruta == QLatin1String("/3/search/movie")) return caso.Busqueda;
            if (ruta.startsWith(QLatin1String("/3/movie/"))) return caso.Peliculas.value(ruta.mid(9), {404, "{}"});
            if (ruta.startsWith(QLatin1String("/t/p/w185/"))) return caso.Caratula;
            return {404, "{}"};
        };
        Apuntar(servidor.Base());
        Asignar_Clave_Api_Peliculas(Opciones, caso.Clave);
        tGrabadorAvisos avisos;
        auto d = std::make_unique<TFormAccesoIMDB>();
        d->edTitulo->setText(caso.Titulo);
        d->Web_Registro = caso.Web_Registro;
        if (caso.Tls == 2) d->Cliente()->Certificados_Adicionales = {cert};
        if (caso.Corto) d->Cliente()->Tiempo_Lectura_Ms = 300, d->Cliente()->Tiempo_Total_Ms = 600;
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        // Settled: a message shown, or the details (with their cover) in.
        QTRY_VERIFY_WITH_TIMEOUT(!avisos.Avisos.isEmpty() || d->Detalles_Cargados, 20000);
        QTest::qWait(50);
        m_mensajes << avisos.Textos << d->windowTitle();
        if (!m_capturas.isEmpty()) d->grab().save(m_capturas + "/" + QTest::currentDataTag() + ".png");
        if (caso.Aviso.isEmpty()) {
            QCOMPARE(avisos.Textos, QStringList());
        } else {
            QCOMPARE(avisos.Textos.size(), 1);
            QVERIFY2(avisos.Textos.first().contains(caso.Aviso), qPrintable(avisos.Textos.first()));
            // Back to idle: the search may be run again.
            QCOMPARE(d->BtnDetener->isEnabled(), false);
        }
        QStringList lineas;
        for (int i = 0; i < d->lbTitulos->count(); ++i) lineas << d->lbTitulos->item(i)->text();
        QCOMPARE(lineas, caso.Lineas);
        if (!lineas.isEmpty()) {
            QCOMPARE(d->lbTitulos->currentRow(), caso.Fila);
            QCOMPARE(d->Web_Pelicula, kWeb + "/movie/" + (caso.Fila ? "679" : "348"));
            QCOMPARE(d->PageControl->tabText(0), QStringLiteral("Movies found (3)"));
        }
        for (auto it = caso.Etiquetas.cbegin(); it != caso.Etiquetas.cend(); ++it) {
            auto* l = d->findChild<QLabel*>(it.key());
            QVERIFY2(l, qPrintable(it.key()));
            QCOMPARE(l->text(), it.value());
        }
        QCOMPARE(d->Hay_Caratula, caso.Caratula_Vista);
        QCOMPARE(!d->ImgInfo->pixmap().isNull(), caso.Caratula_Vista);
        QCOMPARE(d->BtnAceptar->isEnabled(), caso.Aceptar);
        // The requests carried the key as the service documents, and nothing else went out.
        if (!caso.Clave.isEmpty() && !servidor.Peticiones.isEmpty()) {
            const QUrlQuery q(QUrl(servidor.Peticiones.first()).query());
            QCOMPARE(q.queryItemValue(QStringLiteral("api_key")), caso.Clave);
            QCOMPARE(q.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), caso.Titulo);
        }
        if (caso.Clave.isEmpty()) QCOMPARE(servidor.Peticiones, QStringList());
        if (lineas.size() > caso.Fila && caso.Aviso.isEmpty())
            QVERIFY(servidor.Peticiones.value(1).contains(QLatin1String("append_to_response=credits,release_dates")));
    }

    // A title with "&", "#", "+" and "?" is one query value; a read-access token goes in the
    // Authorization header, never in the address.
    void direccion_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("clave");
        QTest::newRow("& and #") << QStringLiteral("Tom & Jerry #2") << kClave;
        QTest::newRow("+ ? = and accents") << QStringLiteral("Amélie + 1? a=b") << kClave;
        QTest::newRow("read-access token") << QStringLiteral("Alien") << QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJhdWQiOiJ4In0.c2lnbmF0dXJl");
    }
    void direccion() {
        QFETCH(QString, titulo);
        QFETCH(QString, clave);
        tServidorHttpPrueba servidor;
        servidor.Responder = [](const QString&) { return tRespuesta{200, R"({"results":[]})"}; };
        tClienteTmdb cliente;
        cliente.Servicio({servidor.Base(), kWeb, servidor.Base(), clave});
        QSignalSpy respuesta(&cliente, &tClienteTmdb::Respuesta);
        cliente.Buscar(titulo);
        QTRY_COMPARE(respuesta.size(), 1);
        const QUrlQuery q(QUrl(servidor.Peticiones.value(0)).query());
        QCOMPARE(q.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), titulo);
        QCOMPARE(q.queryItems().size(), clave.contains('.') ? 1 : 2);
        QCOMPARE(servidor.Cabeceras.value(0).contains(QByteArray("Authorization: Bearer " + clave.toLatin1())), clave.contains('.'));
        // An address shown keeps the key out.
        QVERIFY(!cliente.Direccion_Visible(QUrl(servidor.Base() + "/3/search/movie?api_key=" + clave)).contains(clave));
    }

    // Stop withdraws the request at once; its late answer changes nothing.
    void detener() {
        tServidorHttpPrueba servidor;
        servidor.Responder = [](const QString&) { return tRespuesta{200, {}, {}, true}; };
        Apuntar(servidor.Base());
        Asignar_Clave_Api_Peliculas(Opciones, kClave);
        tGrabadorAvisos avisos;
        TFormAccesoIMDB d;
        d.edTitulo->setText(QStringLiteral("Alien"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTRY_VERIFY(d.BtnDetener->isEnabled());
        QTRY_COMPARE(servidor.Peticiones.size(), 1);
        d.BtnDetener->click();
        QVERIFY(!d.Cliente()->Ocupado());
        QVERIFY(d.BtnBuscar->isEnabled());
        QTest::qWait(200);
        QCOMPARE(avisos.Textos, QStringList());
        QCOMPARE(d.lbTitulos->count(), 0);
    }

    // The server gone: the connection message, and the dialog idle again.
    void servidor_parado() {
        quint16 puerto;
        {
            tServidorHttpPrueba s;
            puerto = s.Puerto();
        }
        Apuntar(QStringLiteral("http://127.0.0.1:%1").arg(puerto));
        Asignar_Clave_Api_Peliculas(Opciones, kClave);
        tGrabadorAvisos avisos;
        TFormAccesoIMDB d;
        d.edTitulo->setText(QStringLiteral("Alien"));
        d.show();
        QTRY_COMPARE_WITH_TIMEOUT(avisos.Textos.size(), 1, 15000);
        m_mensajes << avisos.Textos;
        QCOMPARE(avisos.Textos.first(), QStringLiteral("It has not been possible to connect to the movie database"));
        QVERIFY(d.BtnBuscar->isEnabled());
    }

    // A new options record starts with the keys file's key; a damaged one gives none.
    void clave_inicial_data() {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<QString>("clave");
        QTest::newRow("key") << QByteArray("ClaveApiPeliculas=feedfacefeedfacefeedfacefeedface\n") << "feedfacefeedfacefeedfacefeedface";
        QTest::newRow("none") << QByteArray() << "";
        QTest::newRow("not a key") << QByteArray("ClaveApiPeliculas=a b;c\n") << "";
    }
    void clave_inicial() {
        QFETCH(QByteArray, linea);
        QFETCH(QString, clave);
        auto carpeta = Nueva_Carpeta_Programa_Prueba();
        QFile f(Fichero_Claves());
        QVERIFY(f.open(QIODevice::Append));
        f.write(linea);
        f.close();
        Configuracion_Por_Defecto();
        QCOMPARE(Clave_Api_Peliculas(Opciones), clave);
        Usar_Carpeta_Programa_Prueba(m_carpeta->path());
    }

    // The web page tab: switching to it loads the chosen movie's page from the web host and leaves
    // the details as they are; the page then follows a link of its own (clicked by the page's
    // script, as a user's click would be). A link to the web host is followed in the tab; one to
    // another host is not, and goes to the desktop's browser (a stand-in xdg-open on the PATH);
    // a link asking for a new window opens none.
    void pagina_web_data() {
        QTest::addColumn<QString>("enlace");   // the link's href; "@" stands for the web host
        QTest::addColumn<bool>("ventana");     // target=_blank
        QTest::addColumn<QString>("seguida");  // the tab's page afterwards ("@" as above)
        QTest::addColumn<QString>("escritorio");  // what the desktop was handed; empty: nothing
        QTest::newRow("same host: followed in the tab") << "@/movie/348/cast" << false << "@/movie/348/cast" << "";
        QTest::newRow("other host: the desktop's browser") << "http://other.example.net/page?a=1" << false << "@/movie/348"
                                                           << "http://other.example.net/page?a=1";
        QTest::newRow("new window, other host: none") << "http://other.example.net/page" << true << "@/movie/348" << "";
        QTest::newRow("new window, same host: none") << "@/movie/348/cast" << true << "@/movie/348" << "";
    }
    void pagina_web() {
        QFETCH(QString, enlace);
        QFETCH(bool, ventana);
        QFETCH(QString, seguida);
        QFETCH(QString, escritorio);
        tServidorHttpPrueba servidor;
        enlace.replace(QLatin1Char('@'), servidor.Base());
        seguida.replace(QLatin1Char('@'), servidor.Base());
        const QByteArray pagina = QStringLiteral(
            "<html><head><title>Alien page</title></head><body><a id=e href='%1'%2>link</a><script>"
            "window.onload = function() { setTimeout(function() { document.getElementById('e').click();"
            " document.title = 'clicked'; }, 300); };</script></body></html>")
                                      .arg(enlace, ventana ? QStringLiteral(" target=_blank") : QString())
                                      .toUtf8();
        const QList<QPair<QByteArray, QByteArray>> html{{"Content-Type", "text/html; charset=utf-8"}};
        servidor.Responder = [&](const QString& Objetivo) -> tRespuesta {
            const QString ruta = Objetivo.section(QLatin1Char('?'), 0, 0);
            if (ruta == QLatin1String("/3/search/movie")) return {200, Busqueda3()};
            if (ruta == QLatin1String("/3/movie/348")) return {200, Detalles("Alien")};
            if (ruta.startsWith(QLatin1String("/t/p/w185/"))) return {200, Fixture("cover-40x60.jpg"), {{"Content-Type", "image/jpeg"}}};
            if (ruta == QLatin1String("/movie/348")) return {200, pagina, html};
            if (ruta == QLatin1String("/movie/348/cast")) return {200, "<html><head><title>Cast</title></head></html>", html};
            return {404, "{}"};
        };
        Apuntar(servidor.Base(), servidor.Base());
        Asignar_Clave_Api_Peliculas(Opciones, kClave);
        QTemporaryDir bin;
        const QString recibido = bin.filePath(QStringLiteral("recibido.txt"));
        {
            QFile f(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(recibido).toUtf8());
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QByteArray ruta = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + ruta);
        const auto restaurar = qScopeGuard([&ruta] { qputenv("PATH", ruta); });

        tGrabadorAvisos avisos;
        TFormAccesoIMDB d;
        d.edTitulo->setText(QStringLiteral("Alien"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTRY_VERIFY_WITH_TIMEOUT(d.Detalles_Cargados, 20000);
        QTest::qWait(50);
        const qsizetype peticiones = servidor.Peticiones.filter(QStringLiteral("/3/")).size();
        const QString sinopsis = d.LblSinopsis->text();
        QVERIFY(d.BtnAceptar->isEnabled());
        const QWidgetList ventanas = QApplication::topLevelWidgets();

        d.PageControl->setCurrentWidget(d.tsWeb);
        auto* web = d.findChild<QWidget*>(QStringLiteral("Web2"));
        QVERIFY(web);
        QVERIFY(Motor_Web_Cargado());
        QTRY_VERIFY_WITH_TIMEOUT(servidor.Peticiones.contains(QStringLiteral("/movie/348")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), ventana || !escritorio.isEmpty() ? QStringLiteral("clicked") : QStringLiteral("Cast"), 20000);
        if (!escritorio.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recibido).size() > 0, 10000);
            QFile f(recibido);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), escritorio);
        } else {
            QTest::qWait(500);
            QVERIFY(!QFileInfo::exists(recibido));
        }
        QCOMPARE(web->property("url").toUrl().toString(), seguida);
        QCOMPARE(QApplication::topLevelWidgets().size(), ventanas.size());
        // Navigation only: the details were not asked for again and stay as shown; the choice is
        // accepted from the matches page.
        const QStringList api = servidor.Peticiones.filter(QStringLiteral("/3/"));
        QCOMPARE(api.size(), peticiones);
        QCOMPARE(d.LblTitulo->text(), QStringLiteral("Alien"));
        QCOMPARE(d.LblSinopsis->text(), sinopsis);
        QVERIFY(!d.BtnAceptar->isEnabled());
        d.PageControl->setCurrentWidget(d.tsTitulos);
        QVERIFY(d.BtnAceptar->isEnabled());
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
        if (!m_capturas.isEmpty()) {
            d.PageControl->setCurrentWidget(d.tsWeb);
            QTest::qWait(300);
            d.grab().save(m_capturas + "/web-" + QTest::currentDataTag() + ".png");
        }
    }

    // Only https leaves the computer: a plain address elsewhere is refused before anything is sent.
    void solo_https() {
        tClienteTmdb cliente;
        cliente.Servicio({QStringLiteral("http://api.example.org"), kWeb, QStringLiteral("https://img.example.org"), kClave});
        QSignalSpy fallo(&cliente, &tClienteTmdb::Fallo);
        cliente.Buscar(QStringLiteral("Alien"));
        QCOMPARE(fallo.size(), 1);
        QVERIFY(fallo.first().at(1).toString().contains(QLatin1String("only https")));
    }
};

QTEST_MAIN(tst_AccesoIMDB)
#include "tst_AccesoIMDB.moc"
