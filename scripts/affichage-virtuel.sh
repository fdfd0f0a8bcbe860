# Sourced by the scripts that need an X display: starts Xvfb on a free display
# of the given screen size, sets DISPLAY and pid_xvfb; the caller stops it.
# Usage: demarrer_xvfb WORK_FOLDER WIDTHxHEIGHTxDEPTH
demarrer_xvfb() {
  local travail="$1" ecran="$2"
  # Xvfb picks a free display and writes its number on descriptor 3.
  Xvfb -displayfd 3 -screen 0 "$ecran" -dpi 96 -nolisten tcp 3>"$travail/affichage" 2>"$travail/xvfb.log" &
  pid_xvfb=$!
  local limite=$((SECONDS + 10))
  until [ -s "$travail/affichage" ]; do
    if ! kill -0 "$pid_xvfb" 2>/dev/null; then
      cat "$travail/xvfb.log" >&2
      echo "Xvfb did not start" >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$limite" ]; then
      echo "Xvfb gave no display within 10 s" >&2
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$travail/affichage")"
}
