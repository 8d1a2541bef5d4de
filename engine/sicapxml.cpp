/*
 * Writes a record set as SICAP XML. escreverSicap first builds each field's opening and closing
 * tags once from the layout. For each visible row it then appends a record element, with one
 * element per field, into a byte buffer. It flushes that buffer to the device whenever it reaches
 * 60 KiB. acrescentarEscapado escapes the values, and escrever turns a short write into Erro.
 * Cancellation is polled before each row and each field, so a cancelled call leaves on the device
 * whatever blocks were already flushed.
 */
#include "sicapxml.h"

#include "cds.h"
#include "db/erros.h"

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// Copies the value byte by byte and replaces only ampersand and the two angle brackets; quote
// characters pass through unchanged.
void acrescentarEscapado(QByteArray& saida, const QByteArray& valor) {
    for (char c : valor) {
        switch (c) {
        case '&':
            saida.append("&amp;");
            break;
        case '<':
            saida.append("&lt;");
            break;
        case '>':
            saida.append("&gt;");
            break;
        default:
            saida.append(c);
        }
    }
}

// A write that takes fewer bytes than it was given counts as a failure, so partial output is
// reported as Erro rather than retried.
void escrever(QIODevice& saida, const QByteArray& bytes) {
    if (saida.write(bytes) != bytes.size())
        throw Erro(saida.errorString());
}

} // namespace

QString nomeDoRegistro(const QString& arquivo) {
    QString n = arquivo;
    // Both removals are case sensitive and take out every occurrence, so "Dados.Xml" stays whole
    // and "a.xml.xml" gives "a".
    n.remove(u".xml"_s, Qt::CaseSensitive);
    n.remove(u".XML"_s, Qt::CaseSensitive);
    return n;
}

bool escreverSicap(QIODevice& saida, const QString& nomeRegistro, const Cds& cds,
                   const QStringList& omitirVazios, const bool* cancelar) {
    auto cancelado = [cancelar] { return cancelar && *cancelar; };
    const QByteArray registro = nomeRegistro.toLatin1();
    const QByteArray abre = '<' + registro + ">\r\n";
    const QByteArray fecha = "</" + registro + ">\r\n";

    // Tags once per field, not once per value.
    struct Tag {
        QByteArray abre, fecha;
        bool omitirVazio;
    };
    std::vector<Tag> tags;
    for (const Campo& c : cds.layout()) {
        const QByteArray e = c.elemento().toLatin1();
        tags.push_back({'<' + e + '>', "</" + e + ">\r\n", omitirVazios.contains(c.elemento())});
    }

    escrever(saida, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n");
    QByteArray bloco;
    // Reserved above the 60 KiB flush threshold, so a buffer just under it can usually take one
    // more record without reallocating.
    bloco.reserve(64 * 1024);
    const qsizetype n = cds.visiveis();
    for (qsizetype i = 0; i < n; ++i) {
        if (cancelado())
            return false;
        const LinhaCds linha = cds.linhaVisivel(i);
        bloco.append(abre);
        // Index c addresses both the tags and the row's bytes; this lines up only because the tags
        // were built in layout order.
        for (int c = 0; c < static_cast<int>(tags.size()); ++c) {
            if (cancelado())
                return false;
            const QByteArray valor = linha.bytes(c);
            if (valor.isEmpty() && tags[c].omitirVazio)
                continue;
            bloco.append(tags[c].abre);
            acrescentarEscapado(bloco, valor);
            bloco.append(tags[c].fecha);
        }
        bloco.append(fecha);
        // Writing in blocks keeps the number of device writes low; the last partial block is
        // written together with the closing root tag.
        if (bloco.size() >= 60 * 1024) {
            escrever(saida, bloco);
            bloco.clear();
        }
    }
    // A file without records is cancelled too, not written.
    if (cancelado())
        return false;
    bloco.append("</Sicap>\r\n");
    escrever(saida, bloco);
    return true;
}

} // namespace duduv
