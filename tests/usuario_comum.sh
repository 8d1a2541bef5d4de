#!/usr/bin/env bash
# Runs test programs that use embedded databases as an unprivileged user (nobody), with a
# lock folder and a temporary folder of its own as CTest gives every test, after root has
# run them with the system's folders (/tmp/firebird, /tmp/TO): what one user's run leaves
# behind must not refuse another user's. Skipped (77) unless run as root.
#   usuario_comum.sh PASTA PROGRAMA...
set -euo pipefail
pasta="$1"
shift
usuario=nobody
PULAR=77

if [[ $(id -u) -ne 0 ]]; then
    echo "pulado: só root roda os testes como outro usuário"
    exit "$PULAR"
fi
if ! getent passwd "$usuario" >/dev/null; then
    echo "pulado: não existe o usuário $usuario"
    exit "$PULAR"
fi
como() { setpriv --reuid="$usuario" --regid="$(id -g "$usuario")" --clear-groups "$@"; }
for programa in "$@"; do
    if ! como test -x "$programa"; then
        echo "pulado: $usuario não alcança $programa (uma pasta acima dele fecha a outros usuários)"
        exit "$PULAR"
    fi
done

# Root first, with the system's folders.
for programa in "$@"; do
    env -u FIREBIRD_LOCK -u TMPDIR "$programa" >/dev/null
done
for p in /tmp/firebird /tmp/TO; do
    como test -w "$p" && echo "aviso: $p aceita escrita de $usuario; a prova vale menos aqui" || echo "$p recusa $usuario"
done

rm -rf "$pasta"
mkdir -p "$pasta/trava" "$pasta/tmp"
chown -R "$usuario:$(id -g "$usuario")" "$pasta"
rc=0
for programa in "$@"; do
    echo "== $(basename "$programa") como $usuario"
    env FIREBIRD_LOCK="$pasta/trava" TMPDIR="$pasta/tmp" HOME="$pasta/tmp" \
        setpriv --reuid="$usuario" --regid="$(id -g "$usuario")" --clear-groups "$programa" || rc=1
done
exit "$rc"
