// The computer's CD drives read through libcdio: the drive list, and a disc's table of
// contents with each track's start and kind and the lead-out.
#include "platform/system/LectorCd.h"

#include <cdio/cdio.h>
#include <cdio/disc.h>
#include <cdio/logging.h>
#include <cdio/sector.h>
#include <cdio/track.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libcdio reports every message it has on the standard error output; the dialog says what
// matters in words of its own.
void Silenciar_Cdio() {
    static const bool hecho = [] {
        cdio_log_set_handler([](cdio_log_level_t, const char*) {});
        return true;
    }();
    (void)hecho;
}

// Why a drive cannot be opened, in words: a missing read permission names the group that
// grants it (on Debian, "cdrom").
QString Motivo_No_Abre(const QString& Unidad) {
    const QByteArray ruta = QFile::encodeName(Unidad);
    struct stat st {};
    if (::stat(ruta.constData(), &st) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (::access(ruta.constData(), R_OK) != 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM) {
            const struct group* g = ::getgrgid(st.st_gid);
            return g ? QStringLiteral("you have no permission to read it (it is granted to the group \"%1\")")
                           .arg(QString::fromLocal8Bit(g->gr_name))
                     : QStringLiteral("you have no permission to read it");
        }
        return QString::fromLocal8Bit(std::strerror(e));
    }
    return QStringLiteral("the drive does not answer as a CD drive");
}

class tLectorCdio : public tLectorCd {
   public:
    explicit tLectorCdio(const QStringList& Extra) {
        Silenciar_Cdio();
        if (char** lista = cdio_get_devices(DRIVER_DEVICE)) {
            for (char** d = lista; *d; ++d) m_unidades << QFile::decodeName(*d);
            cdio_free_device_list(lista);
        }
        m_unidades << Extra;
    }
    QStringList Unidades() override { return m_unidades; }
    trTocCd Leer_Toc(int Unidad) override {
        trTocCd toc;
        if (Unidad < 0 || Unidad >= m_unidades.size()) return toc;
        toc.Unidad = m_unidades[Unidad];
        const QByteArray nombre = QFile::encodeName(toc.Unidad);
        // Any driver: a drive as well as a disc image given as a drive.
        CdIo_t* p = cdio_open(nombre.constData(), DRIVER_UNKNOWN);
        if (!p) {
            toc.Estado = tEstadoToc::NoAbre;
            toc.Error = Motivo_No_Abre(toc.Unidad);
            return toc;
        }
        struct tCerrar {
            CdIo_t* p;
            ~tCerrar() { cdio_destroy(p); }
        } cerrar{p};
        const discmode_t modo = cdio_get_discmode(p);
        const track_t primera = cdio_get_first_track_num(p);
        const track_t n = cdio_get_num_tracks(p);
        if (modo == CDIO_DISC_MODE_NO_INFO || modo == CDIO_DISC_MODE_ERROR || primera == CDIO_INVALID_TRACK ||
            n == CDIO_INVALID_TRACK || n == 0) {
            toc.Estado = tEstadoToc::SinDisco;
            return toc;
        }
        toc.Primera = primera;
        bool audio = false;
        // libcdio's addresses count the 150-sector pre-gap; ours start at the program area.
        for (track_t t = primera; t < primera + n && t <= 99; ++t) {
            const lba_t lba = cdio_get_track_lba(p, t);
            if (lba == CDIO_INVALID_LBA) {
                toc.Estado = tEstadoToc::SinDisco;
                toc.Pistas.clear();
                return toc;
            }
            const bool datos = cdio_get_track_format(p, t) != TRACK_FORMAT_AUDIO;
            audio = audio || !datos;
            toc.Pistas.push_back({int(lba - CDIO_PREGAP_SECTORS), datos});
        }
        const lba_t final = cdio_get_track_lba(p, CDIO_CDROM_LEADOUT_TRACK);
        if (final == CDIO_INVALID_LBA) {
            toc.Estado = tEstadoToc::SinDisco;
            toc.Pistas.clear();
            return toc;
        }
        toc.Lba_Final = int(final - CDIO_PREGAP_SECTORS);
        toc.Estado = audio ? tEstadoToc::Leido : tEstadoToc::SinAudio;
        return toc;
    }

   private:
    QStringList m_unidades;
};

}  // namespace

std::unique_ptr<tLectorCd> Crear_Lector_Cdio(const QStringList& Unidades_Extra) {
    return std::make_unique<tLectorCdio>(Unidades_Extra);
}
