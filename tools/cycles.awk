# Reads "from to" pairs (one file, unit or folder depending on another) and
# prints the ones on a cycle, space separated; nothing when there is none.
{ to[$1] = to[$1] " " $2; from[$2] = from[$2] " " $1; left[$1]; left[$2] }
# Whether one of the listed neighbours is still left.
function linked(list,   k, t, i) {
  k = split(list, t, " ")
  for (i = 1; i <= k; i++) if (t[i] in left) return 1
  return 0
}
END {
  # Peel what depends on nothing left, or what nothing left depends on: what
  # stays is on a cycle (or between two).
  do {
    n = 0
    for (u in left) if (!linked(to[u]) || !linked(from[u])) gone[++n] = u
    for (i = 1; i <= n; i++) delete left[gone[i]]
  } while (n > 0)
  for (u in left) printf " %s", u
}
