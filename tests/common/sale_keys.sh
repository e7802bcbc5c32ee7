# Sourced by the tests that drive the real console under Xvfb: sells a receipt
# from the tree with its default samples, by keyboard and mouse, as an
# operator does. The main window ($1, an X window id) is placed at the
# screen's top left first.
vender_recibo() {
    local ventana=$1 alto vacio_x vacio_y
    xdotool windowmove --sync "$ventana" 0 0 windowfocus --sync "$ventana"
    sleep 0.5
    alto=$(xdotool getwindowgeometry "$ventana" | sed -n 's/.*Geometry: [0-9]*x//p')
    vacio_x=216 vacio_y=$((alto - 672 + 32 + 400)) # the tree's empty area: sets up the selected entry
    # Opens the entry reached by the keys, sets it up with a click, runs Ejecutar.
    entrada() {
        xdotool key --delay 60 "$@"
        xdotool mousemove $vacio_x $vacio_y click 1
        sleep 0.2
        xdotool key Return
        sleep 0.4
    }
    xdotool mousemove $vacio_x $vacio_y click 1 # focus the tree; nothing is selected yet
    entrada Down Down Right Down                # Venta > FiscalVE_AbreComprobanteDeVentaEx(+)
    entrada Down Down Down                      # FiscalVE_VendeArticulo(+)
    entrada Down                                # FiscalVE_IniciaCierreCupon(+)
    entrada Down Down Down Down Down            # FiscalVE_EfectuaFormaPago(+)
    entrada Down                                # FiscalVE_FinalizarCierreCupon(+)
}
