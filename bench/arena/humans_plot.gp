# Real people: each computer's edge on the people of each research bot.
#   gnuplot -c humans_plot.gp <humans.dat> <picture.png>
set terminal pngcairo size 1100,760 font "Liberation Sans,12" linewidth 1.5 noenhanced
set output ARG2
set title "409 real people replayed: the computer's edge per 100 rounds, with 95 % intervals"
set xlabel "Computer's edge: rounds won minus rounds lost, per 100 rounds"
set xrange [-10:60]
set xtics 10
set grid xtics lc rgb "#dddddd"
set yrange [-0.7:*]
set ytics scale 0
set key bottom right box opaque
set style fill solid 0.85 noborder
set arrow from 0, graph 0 to 0, graph 1 nohead lc rgb "#444444"
# Three bars per row: Velbrano on top, the frequency bot, then the uniform random player.
h = 0.13
plot ARG1 using ($2/2):($0+h*1.1):($2/2 > 0 ? $2/2 : -$2/2):(h):ytic(1) with boxxyerror lc rgb "#c0392b" title "Velbrano", \
     ARG1 using 2:($0+h*1.1):3:4 with xerrorbars pt -1 lc rgb "#333333" notitle, \
     ARG1 using ($5/2):($0):($5/2 > 0 ? $5/2 : -$5/2):(h) with boxxyerror lc rgb "#2e86c1" title "plain frequency bot", \
     ARG1 using 5:($0):6:7 with xerrorbars pt -1 lc rgb "#333333" notitle, \
     ARG1 using ($8/2):($0-h*1.1):($8/2 > 0 ? $8/2 : -$8/2):(h/2) with boxxyerror lc rgb "#aaaaaa" title "uniform random", \
     ARG1 using 8:($0-h*1.1):9:10 with xerrorbars pt -1 lc rgb "#333333" notitle
