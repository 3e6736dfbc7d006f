#!/usr/bin/env bash
# Creates the demo enterprise database (again each day, so that today's list has its
# arrivals), shows what it holds and opens the gatehouse through the host.
set -euo pipefail
build="$1"; data="$2"; shift 2
bin="$build/bin"
mkdir -p "$data"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

sync_only=0
for arg in "$@"; do [ "$arg" = "--sync-only" ] && sync_only=1; done
# The gatehouse is a window: without a display there is nothing to open it on.
if [ $sync_only -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
portaria: não há tela para abrir a Portaria (DISPLAY e WAYLAND_DISPLAY estão vazios).
  Rode em uma sessão gráfica, ou com uma tela virtual:  xvfb-run -a ./portaria run
  Para só verificar a instalação, sem tela:               ./portaria run --sync-only
MSG
  exit 3
fi

settings="$data/portaria.conf"
db="$data/kervo-demo.db"
day="$data/kervo-demo.day"
today="$(date +%F)"
if [ ! -f "$db" ] || [ "$(cat "$day" 2>/dev/null)" != "$today" ]; then
  now="$(date +%H:%M)"
  echo "Criando o banco de demonstração em $db (movimentos até hoje, $today, $now) …" >&2
  # The plant's day runs up to now: the vehicles on the yard board came in before it.
  "$bin/kervo-demo" --settings "$settings" --output "$db" --force --end-time "$now" \
    --movements "${PORTARIA_DEMO_MOVEMENTS:-20000}"
  echo "$today" > "$day"
fi
export KERVO_SETTINGS="$settings"
"$bin/kervo-sql" <<'SQL'
select 'KERVO_FIS.EMPRESA' tabela, count(*) registros from kervo_fis.empresa
union all select 'KERVO_FRO.EQUIPAMENTO', count(*) from kervo_fro.equipamento
union all select 'KERVO_FRO.PROPRIETARIO', count(*) from kervo_fro.proprietario
union all select 'KERVO_VEN.TRANSPORTADORA', count(*) from kervo_ven.transportadora
union all select 'KERVO_RH.FUNCIONARIO', count(*) from kervo_rh.funcionario
union all select 'KERVO_PEC.CONTROLE_VEICULO', count(*) from kervo_pec.controle_veiculo
union all select 'KERVO_PEC.PESAGEM', count(*) from kervo_pec.pesagem;
SQL
# The host logs on, loads the gatehouse library, synchronises it and opens the list
# (modally; --modeless leaves the host's own loop running it).
if [ $sync_only -eq 1 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
exec "$bin/kervo-host" "$@"
