# The learning curve: gnuplot -c plot.gp <curve.dat> <picture.png>
set terminal pngcairo size 1100,640 font "Liberation Sans,12" linewidth 1.5
set output ARG2
set title "How the opponent learns: throws the computer wins, by match number, one model kept across matches"
set xlabel "Match number"
set ylabel "Throws the computer wins"
set xrange [1:50]
set yrange [0:100]
set format y "%.0f %%"
set ytics 10
set grid ytics lc rgb "#dddddd"
set key outside right top spacing 1.3 title "Player"
set arrow from 1,100.0/3 to 50,100.0/3 nohead dashtype 2 lc rgb "#888888"
set label "a third: no edge" at 38,100.0/3-3.5 tc rgb "#666666"
# Eleven colours that stay apart, one per player.
colours = "#9400d3 #009e73 #56b4e9 #e69f00 #c9b800 #0072b2 #e51e10 #000000 #d55e00 #7f7f7f #cc79a7"
plot for [i=2:12] ARG1 using 1:(100*column(i)) with linespoints lw 2 pointinterval 7 pointtype i-1 pointsize 1.3 lc rgb word(colours, i-1) title columnheader(i)
