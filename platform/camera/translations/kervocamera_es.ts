<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>kcam::CameraDialog</name>
    <message>
        <source>Câmera</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Câmera - %1</source>
        <translation>Cámara - %1</translation>
    </message>
    <message>
        <source>A câmera não entregou a foto em %1 segundos.</source>
        <translation>La cámara no entregó la foto en %1 segundos.</translation>
    </message>
    <message>
        <source>A câmera não enviou nenhuma imagem em %1 segundos.</source>
        <translation>La cámara no envió ninguna imagen en %1 segundos.</translation>
    </message>
    <message>
        <source>&amp;Capturar</source>
        <translation>&amp;Capturar</translation>
    </message>
    <message>
        <source>Tirar a foto (Espaço ou Enter)</source>
        <translation>Tomar la foto (Espacio o Intro)</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Fechar sem tirar a foto (Esc)</source>
        <translation>Cerrar sin tomar la foto (Esc)</translation>
    </message>
    <message>
        <source>Ligando a câmera…</source>
        <translation>Encendiendo la cámara…</translation>
    </message>
    <message>
        <source>Tirando a foto…</source>
        <translation>Tomando la foto…</translation>
    </message>
    <message>
        <source>Espaço ou Enter tira a foto; Esc cancela.</source>
        <translation>Espacio o Intro toma la foto; Esc cancela.</translation>
    </message>
    <message>
        <source>A câmera entregou uma foto vazia.</source>
        <translation>La cámara entregó una foto vacía.</translation>
    </message>
</context>
<context>
    <name>kcam::Cameras</name>
    <message>
        <source>O suporte a câmeras não está instalado.</source>
        <translation>El soporte de cámaras no está instalado.</translation>
    </message>
    <message>
        <source>Nenhuma câmera foi encontrada neste computador.</source>
        <translation>No se encontró ninguna cámara en este equipo.</translation>
    </message>
</context>
<context>
    <name>kcam::ImageFrameSource</name>
    <message>
        <source>Nenhuma imagem foi indicada para a câmera.</source>
        <translation>No se indicó ninguna imagen para la cámara.</translation>
    </message>
    <message>
        <source>A imagem &quot;%1&quot; indicada para a câmera não existe.</source>
        <translation>La imagen &quot;%1&quot; indicada para la cámara no existe.</translation>
    </message>
    <message>
        <source>Imagens</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>A câmera ainda não mostrou nenhuma imagem.</source>
        <translation>La cámara aún no mostró ninguna imagen.</translation>
    </message>
    <message>
        <source>A imagem &quot;%1&quot; da câmera não existe mais.</source>
        <translation>La imagen &quot;%1&quot; de la cámara ya no existe.</translation>
    </message>
    <message>
        <source>A imagem &quot;%1&quot; da câmera não pôde ser lida: %2.</source>
        <translation>La imagen &quot;%1&quot; de la cámara no se pudo leer: %2.</translation>
    </message>
</context>
<context>
    <name>kcam::PluginFrameSource</name>
    <message>
        <source>O suporte a câmeras não pôde ser carregado (%1).</source>
        <translation>El soporte de cámaras no se pudo cargar (%1).</translation>
    </message>
    <message>
        <source>O suporte a câmeras está incompleto (%1).</source>
        <translation>El soporte de cámaras está incompleto (%1).</translation>
    </message>
</context>
<context>
    <name>kcam::QtCameraSource</name>
    <message>
        <source>Nenhuma câmera foi encontrada neste computador.</source>
        <translation>No se encontró ninguna cámara en este equipo.</translation>
    </message>
    <message>
        <source>A câmera &quot;%1&quot; não foi encontrada; neste computador há: %2.</source>
        <translation>No se encontró la cámara &quot;%1&quot;; en este equipo hay: %2.</translation>
    </message>
    <message>
        <source>A câmera parou de funcionar: %1</source>
        <translation>La cámara dejó de funcionar: %1</translation>
    </message>
    <message>
        <source>A foto não pôde ser tirada: %1</source>
        <translation>No se pudo tomar la foto: %1</translation>
    </message>
    <message>
        <source>A câmera ainda não enviou nenhuma imagem.</source>
        <translation>La cámara aún no envió ninguna imagen.</translation>
    </message>
</context>
</TS>
