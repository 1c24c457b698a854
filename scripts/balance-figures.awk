# Sums up the logs of scripts/long/balance. `cards` and `monsters` list the ids that must be seen.

function require(holds, target) {
    if (!holds) missed = missed "missed: " target "\n"
}

function collect(name, seen,    ids, i) {
    match($0, "\"" name "\":\\[[0-9,]*")
    split(substr($0, RSTART + length(name) + 4, RLENGTH - length(name) - 4), ids, ",")
    for (i in ids) seen[ids[i]] = 1
}

function unseen(wanted, seen,    ids, count, i, list) {
    count = split(wanted, ids)
    for (i = 1; i <= count; ++i) if (!(ids[i] in seen)) list = list " " ids[i]
    return list
}

FNR == 1 { pilot = FILENAME ~ /careful-[0-9]+\.[a-z]+$/ ? "careful" : "careless" }
/^unclean/ { require(0, "no error and no stall (" $2 ")") }

FILENAME ~ /first$/ {
    if (/^\{/) { ++firstBattles; firstWins += /"battles_won":1,/ }
    next
}

# floor F spot S took T seconds and left H percent ...; the spots from 101 on lie beyond the portals.
/^floor/ && pilot == "careful" && $4 < 101 { ++battles[$2]; seconds[$2] += $6; health[$2] += $10 }
/^(won|lost) on floor/ { ++runs[pilot] }
/^lost on floor/ { ++losses[pilot, $4] }
/^won on floor/ {
    ++wins[pilot]
    minutes += $6
    if (!shortest || $6 < shortest) shortest = $6
    if ($6 > longest) longest = $6
    onTime += $6 >= 25 && $6 <= 45
}
/^\{/ { collect("cards", played); collect("monsters", met) }

END {
    print "floor  seconds  HP left  careful losses  careless losses"
    for (floor = 1; floor in battles; ++floor) {
        lost = losses["careful", floor]
        printf "%5d  %7.0f  %6.0f%%  %14d  %15d\n", floor, seconds[floor] / battles[floor],
               health[floor] / battles[floor], lost, losses["careless", floor]
        if (floor > 5) { late += lost; lateFloors += lost > 0 }
        if (lost > worst) worst = lost
    }
    won = wins["careful"] + wins["careless"]
    lost = runs["careful"] - wins["careful"]
    careful = 100 * wins["careful"] / runs["careful"]
    careless = 100 * wins["careless"] / runs["careless"]
    printf "the careful pilot won %d of %d runs (%.1f%%), the careless one %d of %d (%.1f%%)\n",
           wins["careful"], runs["careful"], careful, wins["careless"], runs["careless"], careless
    printf "the guided first battle was won %d times of %d\n", firstWins, firstBattles
    if (won) printf "a won run took %.1f to %.1f minutes, %.1f on average\n", shortest, longest, minutes / won

    require(careful >= 25 && careful <= 60, "the careful pilot wins 25 to 60 percent")
    require(careless < 5, "the careless pilot wins under 5 percent")
    require(firstWins == firstBattles, "nobody loses the guided first battle")
    require(late >= 0.8 * lost && lateFloors >= 6 && worst <= lost / 2, "losses are spread over the later floors")
    require(onTime == won, "a won run lasts 25 to 45 minutes (" won - onTime " did not)")
    require(unseen(cards, played) == "", "every card is played (not" unseen(cards, played) ")")
    require(unseen(monsters, met) == "", "every monster is met (not" unseen(monsters, met) ")")
    printf "%s", missed ? missed : "every card was played and every monster met; all targets hold\n"
    exit missed != ""
}
